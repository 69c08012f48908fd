#include "scan_order.h"

namespace hb362 {

ScanDecision decideScan(const std::vector<PortOutcome>& ports) {
    ScanDecision d;
    while (d.current < ports.size()) {
        const PortOutcome outcome = ports[d.current];
        if (outcome == PortOutcome::Answered) {
            d.winner = d.current;
            break;
        }
        if (outcome == PortOutcome::Failed) {
            d.failed = true;
            break;
        }
        if (outcome == PortOutcome::Probing)
            break;
        ++d.current;
    }
    // Behind a port still probing, the first one that answered or failed is as far as
    // the verdict can reach: what comes after it cannot count.
    for (std::size_t i = d.current + 1; i < ports.size(); ++i) {
        if (ports[i] == PortOutcome::Answered || ports[i] == PortOutcome::Failed) {
            if (i + 1 < ports.size())
                d.stopFrom = i + 1;
            break;
        }
    }
    if (d.winner || d.failed) {
        if (d.current + 1 < ports.size())
            d.stopFrom = d.current + 1;
    }
    return d;
}

} // namespace hb362
