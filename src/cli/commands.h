#pragma once

#include "options.h"

namespace hb362 {
struct TransferOutcome;
}

namespace hb362::cli {

// Each command returns the exit status of the program (exit_codes.h).
int runDetect(const Options& options);
int runUpload(const Options& options);
int runDownload(const Options& options);
int runMonitor(const Options& options);

int runCommand(const Options& options);

// How a failed transfer step is told: "page 3 (中控串口到VOD)" or the system block.
QString blockName(const TransferOutcome& outcome);

} // namespace hb362::cli
