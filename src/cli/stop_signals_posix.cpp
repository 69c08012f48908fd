/*
 * Turns SIGINT, SIGTERM and SIGHUP into stopRequested through a self-pipe. The handler writes the
 * signal number as one byte to the pipe's write end. A QSocketNotifier on the read end wakes the
 * event loop, which drains the pipe and emits for the first byte. The constructor saves each
 * previous disposition and installs the handler; the destructor restores them and closes the pipe,
 * so the object's lifetime bounds when these signals are caught.
 */
#include "stop_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace hb362::cli {

namespace {

// Read end, then write end; -1 while not open.
int wakeFds[2] = {-1, -1};
constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
// What each had before; one that was ignored (nohup, a background job) stays so.
struct sigaction before[std::size(kCaught)];
// Only dispositions that were actually replaced are restored.
bool installed[std::size(kCaught)] = {};

extern "C" void onStopSignal(int signalNumber) {
    // The next one of the same kind is not caught: an impatient Ctrl-C still ends it.
    std::signal(signalNumber, SIG_DFL);
    const char byte = static_cast<char>(signalNumber);
    // write() is async-signal-safe. Because the pipe is non-blocking, a full pipe cannot hang the
    // handler; the result is ignored since a handler can do nothing about it.
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
}

int requestOf(int signalNumber) {
    switch (signalNumber) {
    case SIGHUP:
        return kStopHangUp;
    case SIGTERM:
        return kStopTerminate;
    default:
        return kStopInterrupt;
    }
}

} // namespace

StopSignals::StopSignals() {
    // If the pipe cannot be made, no handler is installed, waker_ stays null, and the signals keep
    // their earlier behaviour.
    if (::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    waker_ = notifier;
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        ssize_t n = 0;
        int first = 0;
        // Reads until the non-blocking read finds nothing, so the notifier does not fire again for
        // the same bytes. Only the first signal read counts.
        while ((n = ::read(wakeFds[0], buffer, sizeof buffer)) > 0) {
            // Signal numbers are non-zero, so 0 means no byte has been read yet.
            if (first == 0)
                first = buffer[0];
        }
        if (first != 0)
            emit stopRequested(requestOf(first));
    });
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        // A signal whose current disposition cannot be read is left untouched, as is one that is
        // ignored.
        if (::sigaction(kCaught[i], nullptr, &before[i]) != 0 || before[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        installed[i] = ::sigaction(kCaught[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        if (installed[i])
            ::sigaction(kCaught[i], &before[i], nullptr);
        installed[i] = false;
    }
    // The notifier is deleted before its descriptor is closed.
    delete waker_;
    for (int& fd : wakeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace hb362::cli
