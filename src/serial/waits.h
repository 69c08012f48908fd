#pragma once

#include <functional>

namespace hb362 {

class ReceiveBuffers;

// Every wait runs a local event loop that its deadline or the receive handling ends;
// nothing spins and nothing sleeps the thread.

// Lets all pending events run once and returns.
void pumpEvents();

// Returns after more than ms milliseconds; events run meanwhile.
void DelayMs(int ms);

// Waits at most n rounds (a round is 1 to 2 ms) and returns as soon as done() holds
// after the first round. done() is checked whenever ResponseBuffer grows.
void waitRounds(const ReceiveBuffers& buffers, int n, const std::function<bool()>& done);

// Returns once ResponseBuffer is not empty, or after n rounds.
void fundelay(const ReceiveBuffers& buffers, int n);

// Returns once ResponseBuffer holds l or more hexadecimal digits, or after n rounds.
void fundelay_len(const ReceiveBuffers& buffers, int n, int l);

} // namespace hb362
