#pragma once

#include <QString>

namespace hb362 {

constexpr int kFirstPortNumber = 1;
constexpr int kLastPortNumber = 20;

// The device behind port number n (1..20), or "" when there is none:
// - on Windows "COMn";
// - elsewhere, when settingsPath holds any key COM1..COM20, exactly those keys
//   (value: a device path such as /dev/ttyUSB0 or /dev/pts/7);
// - otherwise the n-th serial device the system lists, sorted by name.
QString portDevice(int portNumber, const QString& settingsPath = QStringLiteral("name.n"));

} // namespace hb362
