#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace hb362 {

// How one port of the scan of all ports at once stands.
enum class PortOutcome {
    NotOpened, // would not open: counts as not answering
    Probing,   // rates still to try
    NoAnswer,  // tried every rate, nothing answered
    Answered,  // answered the probe
    Failed,    // refused a rate: ends the whole scan without a verdict
};

// What the outcomes so far (in port order) decide. The scan of all ports at once
// must give the verdict and the log of the scan one port after another: the first
// port in the order that answers wins, and a port after it can no longer count.
struct ScanDecision {
    // The first port whose outcome counts and is not yet known (Probing), or the one
    // that decided (winner or failed), or the number of ports when all went unanswered.
    // The log is passed on up to and including this port.
    std::size_t current = 0;
    std::optional<std::size_t> winner; // the port that answered and counts
    bool failed = false;               // the port at `current` refused a rate
    // Ports from this one on can no longer count: their probing is stopped.
    std::optional<std::size_t> stopFrom;

    bool over(std::size_t ports) const { return winner || failed || current >= ports; }
};

ScanDecision decideScan(const std::vector<PortOutcome>& ports);

} // namespace hb362
