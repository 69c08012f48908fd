#pragma once

#include "serial/serial_link.h"

#include <QString>

namespace hb362 {

// What a scan met on its ports, counted so that a scan that found nothing can tell
// the installer where to look.
struct ScanSeen {
    int probed = 0;  // opened and probed at every rate, never answered
    int missing = 0; // no device behind the number, or the device is not there
    int busy = 0;    // held by another program
    int denied = 0;  // no permission to open it
    int other = 0;   // would not open for another reason

    void count(OpenFailure why);
};

// The second line of "连接失败！": what the scan saw and what to do about it.
QString connectAdvice(const ScanSeen& seen);
// The same for hb362-cli's messages.
QString connectAdviceForConsole(const ScanSeen& seen);

} // namespace hb362
