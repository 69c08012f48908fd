/*
 * Turns port numbers 1 to 255 into device names. On Windows number n is simply COMn. Elsewhere a
 * settings table of COMn keys, when it has any entry, replaces the system's list outright;
 * otherwise the system's serial devices are sorted by name with numbers compared by value and
 * numbered from 1. portsPast20 lists, in ascending order, the numbers above 20 that lead to a
 * device under the same rules.
 */
#include "port_table.h"

#include <QList>
#include <QMap>
#include <QSerialPortInfo>
#include <algorithm>
#include <utility>

namespace hb362 {

namespace {

bool validPortNumber(int n) {
    return n >= kFirstPortNumber && n <= kHighestPortNumber;
}

#ifndef Q_OS_WIN
// Names compared with their digit runs as numbers, so ttyS2 comes before ttyS10.
bool naturalLess(const QString& a, const QString& b) {
    // Returns the digit run without its leading zeros and the index just past it; "007" gives "7",
    // while "000" keeps one "0".
    auto digitRun = [](const QString& s, qsizetype from) {
        qsizetype end = from;
        while (end < s.size() && s[end].isDigit())
            ++end;
        qsizetype first = from; // leading zeros do not make a number bigger
        while (first + 1 < end && s[first] == u'0')
            ++first;
        return std::pair{QStringView(s).sliced(first, end - first), end};
    };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const auto [na, ei] = digitRun(a, i);
            const auto [nb, ej] = digitRun(b, j);
            // Without leading zeros a longer run is the larger number: "ttyS2" against "ttyS10"
            // compares "2" with "10" and puts ttyS2 first.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (const int c = na.compare(nb); c != 0)
                return c < 0;
            i = ei;
            j = ej;
        } else if (a[i] != b[j]) {
            return a[i] < b[j];
        } else {
            ++i;
            ++j;
        }
    }
    // Equal up to where one name ends: the one with less left over comes first.
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b; // same up to spelling ("ttyS07", "ttyS7"): any fixed order
}
// The settings file's table: number -> device, for every key COM1..COM255 with a value.
QMap<int, QString> listedPorts(const QHash<QString, QString>& settings) {
    QMap<int, QString> listed;
    for (int n = kFirstPortNumber; n <= kHighestPortNumber; ++n) {
        // Values are trimmed, so a key holding only blanks counts as no device.
        const QString device = settings.value(QStringLiteral("COM%1").arg(n)).trimmed();
        if (!device.isEmpty())
            listed.insert(n, device);
    }
    return listed;
}

QList<QSerialPortInfo> systemPorts() {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Sorting gives the same numbering whatever order the system lists its ports in.
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return naturalLess(a.portName(), b.portName());
    });
    return ports;
}
#endif

} // namespace

QList<int> portsPast20(const QHash<QString, QString>& settings) {
    QList<int> numbers;
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString name = info.portName();
        bool ok = false;
        // Names that are not COM followed by a number fail toInt and are skipped.
        const int n = name.startsWith(u"COM", Qt::CaseInsensitive) ? name.mid(3).toInt(&ok) : 0;
        if (ok && n > kLastPortNumber && n <= kHighestPortNumber && !numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
#else
    const QMap<int, QString> listed = listedPorts(settings);
    // QMap iterates in key order, so the numbers come out ascending without a sort.
    if (!listed.isEmpty()) {
        for (auto it = listed.begin(); it != listed.end(); ++it) {
            if (it.key() > kLastPortNumber)
                numbers << it.key();
        }
        return numbers;
    }
    // With 23 system devices the numbers are 21, 22 and 23.
    const qsizetype count = qMin<qsizetype>(systemPorts().size(), kHighestPortNumber);
    for (int n = kLastPortNumber + 1; n <= count; ++n)
        numbers << n;
#endif
    return numbers;
}

QString portDevice(int portNumber, const QHash<QString, QString>& settings) {
    // Out of range, 0 or 256 for instance, gives no device on every platform.
    if (!validPortNumber(portNumber))
        return QString();
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    return QStringLiteral("COM%1").arg(portNumber);
#else
    // A table in the settings file replaces the system's list entirely, so tests
    // and demos see only the devices they named.
    const QMap<int, QString> listed = listedPorts(settings);
    if (!listed.isEmpty())
        return listed.value(portNumber);

    const QList<QSerialPortInfo> ports = systemPorts();
    // With three devices, port 4 has none and port 1 is the path of the first in sorted order.
    if (portNumber > ports.size())
        return QString();
    return ports.at(portNumber - 1).systemLocation();
#endif
}

} // namespace hb362
