#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace hb362 {

constexpr int kFirstPortNumber = 1;
constexpr int kLastPortNumber = 20;
// Numbers past 20 exist too (USB-serial cables on Windows often get them); they are
// tried only after 1 to 20 found nothing.
constexpr int kHighestPortNumber = 255;

// The device behind port number n (1..255), or "" when there is none:
// - on Windows "COMn";
// - elsewhere, when the settings file (its keys and values, read once by the caller)
//   holds any key COM1..COM255, exactly those keys (value: a device path such as
//   /dev/ttyUSB0 or /dev/pts/7);
// - otherwise the n-th serial device the system lists, sorted by name.
QString portDevice(int portNumber, const QHash<QString, QString>& settings);

// The numbers past 20 that lead to a device, in order: on Windows the system's COM
// ports above COM20; elsewhere the settings file's keys COM21 and up when it holds
// any COM key, else the system's devices past the 20th.
QList<int> portsPast20(const QHash<QString, QString>& settings);

} // namespace hb362
