#pragma once

#include "options.h"

#include <QString>
#include <optional>

namespace hb362 {
class Controller;
} // namespace hb362

namespace hb362::cli {

// Where the probe was answered.
struct FoundController {
    int port = 0;
    QString baud; // the rate of the answered probe
};

// The window's scan with its log on standard error: ports 1 to 20 at seven rates,
// all at once unless `sequential`, or only port `only` at the seven rates.
std::optional<FoundController> scanForController(std::optional<int> only, bool sequential);

// Opens the main port at 19200 on the port of --port N, or on the port a scan
// finds, and sends the version request when asked. Returns kExitDone or the exit
// status to end with (the reason is already printed).
int connectController(Controller& controller, const Options& options, bool requestVersion);

} // namespace hb362::cli
