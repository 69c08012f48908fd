#include "commands.h"
#include "connect.h"
#include "exit_codes.h"
#include "output.h"
#include "port_labels.h"

#include "serial/receive_buffers.h"

namespace hb362::cli {

int runDetect(const Options& options) {
    ReceiveBuffers buffers;
    const auto found = scanForController(buffers, options.port, options.sequential);
    if (!found)
        return kExitNoController;
    printResult(QStringLiteral("port=%1 baud=%2 device=%3")
                    .arg(found->port)
                    .arg(found->baud, portDeviceOf(found->port)));
    return kExitDone;
}

} // namespace hb362::cli
