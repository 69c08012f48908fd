// Which port wins the scan of all ports at once, and which probes stop: the verdict of
// the scan one port after another, from the outcomes in port order.
#include "protocol/scan_order.h"

#include <gtest/gtest.h>

using namespace hb362;

// Each case gives per-port outcomes in scan order and the decision decideScan must reach. current
// is the first port that is still probing, has answered or has refused its rate, skipping ports
// that did not open or answer. For {NotOpened, NoAnswer, Answered, Probing, Answered} current is
// 2, port 2 wins, ports from 3 stop, and the answer at 4 counts for nothing.
TEST(ScanOrder, TheFirstPortInTheOrderThatAnswersWins) {
    using O = PortOutcome;
    // Larger than any index in the table, it stands for an empty optional through value_or.
    constexpr std::size_t kNone = 99;
    struct Case {
        const char* what;
        std::vector<O> ports;
        std::size_t current;
        std::size_t winner; // kNone: no winner
        bool failed;
        // The first port whose probe is stopped; nothing when no port follows the deciding one.
        std::size_t stopFrom; // kNone: nothing stopped
    };
    const Case cases[] = {
        {"no ports", {}, 0, kNone, false, kNone},
        {"all unanswered or not opened",
         {O::NotOpened, O::NoAnswer, O::NotOpened},
         3,
         kNone,
         false,
         kNone},
        {"the first still probing holds the verdict back",
         {O::NoAnswer, O::Probing, O::Probing},
         1,
         kNone,
         false,
         kNone},
        {"an answer behind a port still probing waits, and stops the ports after it",
         {O::Probing, O::Probing, O::Answered, O::Probing, O::Probing},
         0,
         kNone,
         false,
         3},
        {"an answer as the last port stops nothing",
         {O::Probing, O::Answered},
         0,
         kNone,
         false,
         kNone},
        {"the first answer in the order wins over an earlier one after it",
         {O::NotOpened, O::NoAnswer, O::Answered, O::Probing, O::Answered},
         2,
         2,
         false,
         3},
        {"a port that does not open does not hold the verdict back",
         {O::NotOpened, O::Answered},
         1,
         1,
         false,
         kNone},
        {"a refused rate before the answer ends the scan without a verdict",
         {O::NoAnswer, O::Failed, O::Answered},
         1,
         kNone,
         true,
         2},
        {"a refused rate behind a port still probing stops the ports after it",
         {O::Probing, O::Failed, O::Probing},
         0,
         kNone,
         false,
         2},
        {"an answer before a refused rate wins", {O::Answered, O::Failed}, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScanDecision d = decideScan(c.ports);
        EXPECT_EQ(d.current, c.current);
        EXPECT_EQ(d.winner.value_or(kNone), c.winner);
        EXPECT_EQ(d.failed, c.failed);
        EXPECT_EQ(d.stopFrom.value_or(kNone), c.stopFrom);
        // over is true exactly when a winner or a failure is known, or when every port has settled
        // without either.
        EXPECT_EQ(d.over(c.ports.size()),
                  c.winner != kNone || c.failed || c.current >= c.ports.size());
    }
}
