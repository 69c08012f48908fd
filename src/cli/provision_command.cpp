/*
 * Runs the provision command. It reads and checks a set file once, opens an optional log and picks
 * the ports to watch, then hands them to a Station and runs an event loop until the station
 * reports stopped. Station signals feed a ProvisionBoard that shows per-port state and counts. A
 * stop request, or reaching options.count finished controllers, calls station.stop() once. The
 * exit status comes from the board's failure count after the loop ends.
 */
#include "commands.h"
#include "exit_codes.h"
#include "output.h"
#include "provision_board.h"
#include "set_files.h"
#include "stop_signals.h"

#include "params/set_labels.h"
#include "params/settings_file.h"
#include "protocol/station.h"
#include "serial/port_table.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <unistd.h>

namespace hb362::cli {

namespace {

// The ports to watch: those asked for, or every number of the port table that leads
// to a device. A number without a device is named and left out.
QList<Station::Port> watchedPorts(const Options& options) {
    // The port table is read once for all the numbers looked up below.
    const QHash<QString, QString> table = readAllSettings(kSettingsFile);
    QList<int> numbers = options.ports;
    if (numbers.isEmpty()) {
        // With no ports named, every number from kFirstPortNumber to kLastPortNumber is tried.
        // Those without a device are dropped silently; only numbers that were asked for are
        // reported.
        for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
            numbers << n;
    }
    QList<Station::Port> ports;
    for (int n : numbers) {
        const QString device = portDevice(n, table);
        if (!device.isEmpty())
            ports.append({n, device});
        else if (!options.ports.isEmpty())
            printMessage(
                QCoreApplication::translate("hb362-cli", "port %1 has no device; not watched")
                    .arg(n));
    }
    return ports;
}

} // namespace

int runProvision(const Options& options) {
    // The template is read and checked once, before any port is opened.
    const auto values = readSetFile(options.file);
    // readSetFile() has already printed the reason.
    if (!values)
        return kExitBadUsage;
    // A set holding a code that cannot be sent ends the run before any port is opened.
    if (!allCodesSendable(*values))
        return kExitBadUsage;

    Station station(*values, QFileInfo(options.file).fileName(), storedEntryNames(kSettingsFile));
    if (!options.log.isEmpty()) {
        QString why;
        if (!station.openLog(options.log, &why)) {
            printMessage(QCoreApplication::translate("hb362-cli", "the log cannot be written: ") +
                         why);
            return kExitBadUsage;
        }
    }
    const QList<Station::Port> ports = watchedPorts(options);
    if (ports.isEmpty()) {
        printMessage(QCoreApplication::translate(
            "hb362-cli", "no port to watch: no device stands behind the port "
                         "numbers"));
        return kExitNoController;
    }

    QList<ProvisionBoard::PortLabel> labels;
    for (const Station::Port& p : ports)
        labels.append({p.number, p.device});
    printMessage(
        QCoreApplication::translate("hb362-cli", "watching %1 port(s) with %2; Ctrl-C ends")
            .arg(ports.size())
            .arg(QFileInfo(options.file).fileName()));
    // Only standard output decides the mode. Piping stdout gives event lines even when stderr is a
    // terminal.
    ProvisionBoard board(labels, isatty(STDOUT_FILENO) == 1);

    QEventLoop loop;
    bool stopping = false;
    // Both a stop request and the count limit can get here; the flag makes station.stop() run only
    // once.
    auto stop = [&] {
        if (stopping)
            return;
        stopping = true;
        station.stop();
    };
    StopSignals stopSignals;
    // The note is shown first, then stop() is called. The loop keeps running until the station
    // emits stopped.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, [&] {
        board.note(QCoreApplication::translate("hb362-cli",
                                               "stopping: transfers under way finish, then every "
                                               "controller gets the release"));
        stop();
    });
    QObject::connect(&station, &Station::portChanged, &loop,
                     [&](int port, const PortState& state) { board.portChanged(port, state); });
    QObject::connect(&station, &Station::controllerFinished, &loop,
                     [&](const StationResult& r, bool written, const QString& why) {
                         board.finished(r, written, why);
                         // A count of 0 or less means no limit. With count 5, the fifth result, ok
                         // or failed, requests the stop.
                         if (options.count > 0 && board.done() >= options.count)
                             stop();
                     });
    // The loop ends on stopped, not on stop(), so transfers under way can finish and the releases
    // can go out.
    QObject::connect(&station, &Station::stopped, &loop, &QEventLoop::quit);
    station.start(ports);
    loop.exec();
    // Closed before the summary so the summary starts below the block, not over it.
    board.close();

    printMessage(
        QCoreApplication::translate("hb362-cli", "ok %1, failed %2, %3 s per controller on average")
            .arg(board.ok())
            .arg(board.failed())
            .arg(board.averageSeconds(), 0, 'f', 1));
    // A single failed controller makes the whole run's status a failure.
    return board.failed() > 0 ? kExitControllerFailed : kExitDone;
}

} // namespace hb362::cli
