#include "commands.h"
#include "connect.h"
#include "console.h"
#include "exit_codes.h"

#include "params/settings_file.h"
#include "serial/port_table.h"
#include "serial/receive_buffers.h"

namespace hb362::cli {

int runDetect(const Options& options) {
    ReceiveBuffers buffers;
    const auto found = scanForController(buffers, options.port, options.sequential);
    if (!found)
        return kExitNoController;
    printResult(QStringLiteral("port=%1 baud=%2 device=%3")
                    .arg(found->port)
                    .arg(found->baud, portDevice(found->port, readSettings(kSettingsFile))));
    return kExitDone;
}

} // namespace hb362::cli
