#pragma once

namespace hb362::cli {

// The exit status every command ends with; scripts depend on these numbers.
enum ExitCode : int {
    kExitDone = 0,
    kExitControllerFailed = 1, // answered wrongly or not at all
    kExitDifferent = 1,        // diff: the two sets differ
    kExitBadUsage = 2,         // bad command line or a bad file
    kExitNoController = 3,     // nothing answered the scan, or the port would not open
};

} // namespace hb362::cli
