#pragma once

#include <QElapsedTimer>
#include <functional>

namespace hb362::test {

// Runs events until done() holds or timeoutMs has passed; true when done() held.
// The deadline only guards against a hang: make it generous, it costs nothing when
// done() comes true.
bool waitFor(const std::function<bool()>& done, int timeoutMs);

// Lets events run for ms milliseconds.
void runEventsFor(int ms);

// Milliseconds since t was started, with the fraction.
inline double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// A wait of this many rounds (a round is 1 to 2 ms) outlasts anything a test waits
// for: one that returns before half its deadline returned on its condition.
constexpr int kLongRounds = 20000;
constexpr double kLongRoundsMs = 1.5 * kLongRounds;

} // namespace hb362::test
