#pragma once

#include "params/code_text.h"
#include "params/parameter_file.h"
#include "params/set_labels.h"
#include "protocol/protocol_texts.h"

#include <QString>
#include <QStringList>

// Every text the main window and the detection window show, in one place.
namespace hb362::wintexts {

inline const QString kTitle = texts::kTitle;

// Page selectors: the same captions the parameter file writes as page headings.
inline QString selectorCaption(int page) {
    return pageCaption(page);
}

inline const QString kFrameInterface = QStringLiteral("选择接口协议");
inline const QString kFrameProtocol = QStringLiteral("协议（最多8个字节）");

inline const QString kSampleCode = QStringLiteral("01 02 03 04 05 06 07 08");

inline const QString kWallPanelPrefix = QStringLiteral("墙板收码：");
inline const QString kInfraredPrefix = QStringLiteral("红外收码：");
inline const QString kVersionPrefix = QStringLiteral("HB362软件版本号： ");

inline const QString kTipCareful = QStringLiteral("提示：此码值用户不要轻易修改！");
inline const QString kTipKeyboard =
    QStringLiteral("提示：鼠标点击码值框，弹出桌面键盘，直接点击要学习的按键！码值框不可编辑");
inline const QString kTipInfrared = QStringLiteral(
    "提示：直接用鼠标点击码值框(变绿色)，再用遥控器对着LED发射，可以自动写入遥控码值！");

// The tip line of a page; "" for pages without one.
inline QString pageTip(int page) {
    switch (page) {
    case 1:
    case 2:
        return kTipCareful;
    case 4:
        return kTipKeyboard;
    case 7:
        return kTipInfrared;
    default:
        return QString();
    }
}

inline const QString kBaudLink485 = baudCaption(1);
inline const QString kBaudVod = baudCaption(2);
inline const QString kBaudDsp = baudCaption(3);

inline const QString kCheckSerial = flagCaption(1);
inline const QString kCheckKeyboard = flagCaption(2);

inline const QString kButtonConnect = QStringLiteral("连接中控");
inline const QString kButtonDownload = QStringLiteral("下载当前参数");
inline const QString kButtonSave = QStringLiteral("保存到电脑");
inline const QString kButtonLoad = QStringLiteral("读取电脑文件");
inline const QString kButtonUpload = QStringLiteral("上传参数");
inline const QString kButtonExit = QStringLiteral("退出");

inline const QString kMenu = QStringLiteral("菜单");
inline const QString kMenuRename = QStringLiteral("重命名");
inline const QString kRenameMenu = QStringLiteral("重命名菜单");
inline const QString kRenameConfirm = QStringLiteral("确认");

// The parameter file: both dialogs carry the same title and file type.
inline const QString kFileDialogTitle = QStringLiteral("打开文件");
inline QString fileDialogFilter(const QString& ext) {
    return QStringLiteral("文件 (*.") + ext + QStringLiteral(")");
}
inline const QString kFileFormatError = QStringLiteral("文件格式错误！");
inline const QString kFileReadFailed = QStringLiteral("读取失败");
// A save that did not happen; the old file, if any, is left as it was.
inline QString saveFailedNotGbk(const QString& path) {
    return QStringLiteral("无法保存文件：") + path +
           QStringLiteral("\n参数中含有无法以GBK编码保存的字符，原文件未被改动。");
}
inline QString saveFailedNotRegular(const QString& path) {
    return QStringLiteral("无法保存文件：") + path +
           QStringLiteral("\n该名称是设备或管道，不是普通文件，不能保存到这里，它原样保留。");
}
inline QString saveFailedNotWritten(const QString& path) {
    return QStringLiteral("无法保存文件：") + path +
           QStringLiteral("\n文件无法写入（只读、没有权限或磁盘已满），原文件未被改动。");
}

// Entry names that could not be stored; the rename box keeps the typed text.
inline const QString kNameNotGbk =
    QStringLiteral("名称中含有无法以GBK编码保存的字符，请修改后再确认。");
inline QString nameNotWritten(const QString& path) {
    return QStringLiteral("无法写入设置文件：") + path + QStringLiteral("\n名称未保存。");
}

// Feature switches of the settings file.
inline const QString kSwitchUpload = QStringLiteral("上传参数");
inline const QString kSwitchFlags = QStringLiteral("中控到VOD串口控件可调");
inline const QString kSwitchPicture = QStringLiteral("picture");

// The detection window.
inline const QString kDetectionCaption = QStringLiteral("连接串口");

// The download refuses a code it cannot turn into bytes; the message names the entry.
inline QString refusedNotHex(int page, int entry) {
    return QStringLiteral("第%1页“%2”第%3项的码值含有非十六进制字符，无法下载。")
        .arg(page)
        .arg(pageCaption(page))
        .arg(entry);
}
inline QString refusedBaud(int slot, const QString& text) {
    return QStringLiteral("%1“%2”不是可用的波特率（%3），无法下载。")
        .arg(baudCaption(slot), text, baudTexts().join(QStringLiteral("、")));
}
inline QString refusedTooLong(int page, int entry) {
    return QStringLiteral(
               "第%1页“%2”第%3项的码值超过8个字节（16位十六进制数字），中控无法保存，无法下载。")
        .arg(page)
        .arg(pageCaption(page))
        .arg(entry);
}

} // namespace hb362::wintexts
