/*
 * Finds and opens the controller's main port for the command-line commands. connectController
 * tries three sources in turn: a device path first, then the number from --port, then a scan of
 * the ports. A scan runs through a Detector, and its log goes to standard error. Every failure is
 * printed here and returned as kExitNoController, so callers only pass the status on.
 */
#include "connect.h"

#include "exit_codes.h"
#include "output.h"
#include "port_labels.h"
#include "protocol/controller.h"
#include "protocol/detector.h"
#include "scan_log.h"
#include "serial/port_table.h"

#include <QCoreApplication>

namespace hb362::cli {

std::optional<FoundController> scanForController(std::optional<int> only, bool sequential) {
    Detector detector;
    detector.setAllAtOnce(!sequential);
    std::optional<FoundController> found;
    // The block ends the ScanLog before anything else prints. Its destructor flushes pending log
    // text and missing-port runs, so those lines come before the "no controller answered" message.
    bool answeredNothing = false;
    {
        ScanLog log(detector);
        detector.scan(only);
        const DetectionVerdict& verdict = detector.verdict();
        if (verdict.ConnectStatus == DetectionStatus::Found)
            found = FoundController{*verdict.FoundPort, verdict.VodBaud};
        answeredNothing = verdict.ConnectStatus == DetectionStatus::NothingFound;
    }
    if (!found) {
        printMessage(
            only ? QCoreApplication::translate("hb362-cli", "no controller answered on port %1")
                       .arg(*only)
                 : QCoreApplication::translate("hb362-cli",
                                               "no controller answered on ports %1 to %2")
                       .arg(kFirstPortNumber)
                       .arg(kLastPortNumber));
        // Advice is added only when no probe got any answer. Other failed verdicts print just the
        // line above.
        if (answeredNothing)
            printMessage(connectAdviceForConsole(detector.seen()));
    }
    return found;
}

int connectController(Controller& controller, const Options& options, bool requestVersion) {
    std::optional<int> port = options.port;
    // A version reply, asked for or not, is shown at most: the command line reads the
    // controller's set only when told to.
    controller.setUploadOnVersionReply(false);
    // A device path skips both the scan and the port-number table.
    if (!options.device.isEmpty()) {
        controller.openMainPortOnDevice(options.device, requestVersion);
        SerialLink& link = controller.mainPort();
        if (!link.isOpen()) {
            printMessage(printable(link.lastOpenError()));
            return kExitNoController;
        }
        return kExitDone;
    }
    if (!port) {
        const auto found = scanForController(std::nullopt, options.sequential);
        if (!found)
            return kExitNoController;
        printMessage(
            QCoreApplication::translate("hb362-cli", "controller on %1, answering at %2 baud")
                .arg(portLabel(found->port), found->baud));
        port = found->port;
    }
    controller.openMainPortAt(*port, requestVersion);
    SerialLink& link = controller.mainPort();
    if (!link.isOpen()) {
        printMessage(openFailureText(*port, link.lastOpenFailure(), link.lastOpenError()));
        return kExitNoController;
    }
    return kExitDone;
}

} // namespace hb362::cli
