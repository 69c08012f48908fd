#pragma once

#include "options.h"

#include "params/parameter_values.h"

namespace hb362 {
struct TransferOutcome;
}

namespace hb362::cli {

// Each command returns the exit status of the program (exit_codes.h).
int runDetect(const Options& options);
int runUpload(const Options& options);
int runDownload(const Options& options);
int runMonitor(const Options& options);
int runShow(const Options& options);
int runDiff(const Options& options);
int runConvert(const Options& options);
int runProvision(const Options& options);

int runCommand(const Options& options);

// The download's refusal of a set, checked for every field so that one run names
// them all (printed); true when the controller can hold the set as written.
bool allCodesSendable(const ParameterValues& values);

// Reads the controller's whole set into values (scanning, or on --port N) and sends
// the release. Returns kExitDone or the status to end with (the reason is printed).
int uploadFromController(const Options& options, ParameterValues& values);

// How a failed transfer step is told: "page 3 (中控串口到VOD)" or the system block.
QString blockName(const TransferOutcome& outcome);

} // namespace hb362::cli
