#pragma once

#include "serial/line_settings.h"

#include <QString>

namespace hb362::commands {

// What the PC sends, as byte text.
inline const QString kProbe = QStringLiteral("F5 F8 F6 06 00 FF FA F5 F0 ");
inline const QString kVersionRequest = QStringLiteral("F5 BB ");
inline const QString kRelease = QStringLiteral("F5 04 ");
inline const QString kUploadRequest = QStringLiteral("F5 09 ");
inline const QString kNextPage = QStringLiteral("88 ");
inline const QString kDownloadAnnounce = QStringLiteral("F5 08 ");

// What the controller sends, recognised by its first characters.
inline const QString kProbeAnswer = QStringLiteral("66");
inline const QString kDownloadReady = QStringLiteral("08");
inline const QString kBlockTaken = QStringLiteral("88");
inline const QString kInfrared = QStringLiteral("F5 77 ");
inline const QString kWallPanel = QStringLiteral("F5 88 ");
inline const QString kVersionReply = QStringLiteral("F5 BB ");

constexpr int kProbeWaitMs = 300;
constexpr int kShortWaitMs = 100;
constexpr int kBlockRounds = 1000;
constexpr int kReceiveIdleMs = 30;
constexpr int kVersionRequestDelayMs = 100; // after opening the main port
constexpr int kFoundPauseMs = 200;          // after the probe was answered
// The main port after a detection: 19200 baud whatever rate the probe was answered at.
inline constexpr LineSettings kMainLine = kScanLine.atBaud(19200);

} // namespace hb362::commands
