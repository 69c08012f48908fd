/*
 * Holds the fixed Chinese texts the program shows: the window title, the connection status, the
 * outcomes of connecting, uploading and downloading, and the pieces PortProbe joins into one
 * detection log line for each port and rate.
 */
#pragma once

#include <QString>

namespace hb362::texts {

inline const QString kTitle = QStringLiteral("HB362 电脑调试系统V1.0");
// The five leading spaces in kConnected and kNotConnected are part of the shown text.
inline const QString kConnected = QStringLiteral("     已连接");
inline const QString kNotConnected = QStringLiteral("     未连接");
inline const QString kConnectOk = QStringLiteral("连接成功！   HB362当前Vod串口波特率：");
inline const QString kConnectFailed = QStringLiteral("连接失败！");
inline const QString kUploadOk = QStringLiteral("上传成功");
inline const QString kUploadFailed = QStringLiteral("上传失败");
inline const QString kDownloadOk = QStringLiteral("下载成功！");
inline const QString kDownloadFailed = QStringLiteral("下载失败");

// Detection log: "检测串口3  波特率=9600------" then "已连接" or "无连接" and CR LF.
inline const QString kLogPort = QStringLiteral("检测串口");
inline const QString kLogBaud = QStringLiteral("  波特率=");
inline const QString kLogDashes = QStringLiteral("------");
inline const QString kLogFound = QStringLiteral("已连接");
inline const QString kLogNone = QStringLiteral("无连接");

} // namespace hb362::texts
