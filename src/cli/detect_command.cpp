/*
 * Scans for the controller with the port option and sequential flag, then prints one port, baud
 * and device line, or returns kExitNoController.
 */
#include "commands.h"
#include "connect.h"
#include "exit_codes.h"
#include "output.h"
#include "port_labels.h"

namespace hb362::cli {

int runDetect(const Options& options) {
    const auto found = scanForController(options.port, options.sequential);
    if (!found)
        return kExitNoController;
    printResult(QStringLiteral("port=%1 baud=%2 device=%3")
                    .arg(found->port)
                    .arg(found->baud, portDeviceOf(found->port)));
    return kExitDone;
}

} // namespace hb362::cli
