#pragma once

#include <QHash>
#include <QString>

namespace hb362 {

constexpr int kFirstPortNumber = 1;
constexpr int kLastPortNumber = 20;

// The device behind port number n (1..20), or "" when there is none:
// - on Windows "COMn";
// - elsewhere, when the settings file (its keys and values, read once by the caller)
//   holds any key COM1..COM20, exactly those keys (value: a device path such as
//   /dev/ttyUSB0 or /dev/pts/7);
// - otherwise the n-th serial device the system lists, sorted by name.
QString portDevice(int portNumber, const QHash<QString, QString>& settings);

} // namespace hb362
