#pragma once

#include <QObject>

namespace hb362::cli {

// The requests to stop that StopSignals passes on, numbered as on Linux; a program
// ended by one exits with 128 plus its number (130, 143, 129).
enum StopRequest : int {
    kStopHangUp = 1,     // SIGHUP; a Windows console closed, a logoff or a shutdown
    kStopInterrupt = 2,  // SIGINT; Ctrl-C or Ctrl-Break in a Windows console
    kStopTerminate = 15, // SIGTERM
};
constexpr int stopExitStatus(int request) {
    return 128 + request;
}
// "SIGINT", "SIGTERM" or "SIGHUP", for the line that says why a program stopped.
constexpr const char* stopRequestName(int request) {
    return request == kStopHangUp ? "SIGHUP" : request == kStopTerminate ? "SIGTERM" : "SIGINT";
}

// Turns the requests to stop into a Qt signal on the event loop: SIGINT, SIGTERM and
// SIGHUP on Linux (through a pipe, the only safe way out of a signal handler), the
// console's control events on Windows (whose handler runs on a thread of its own).
// A second one of a kind ends the process as usual. One instance at a time.
class StopSignals : public QObject {
    Q_OBJECT
  public:
    StopSignals();
    ~StopSignals() override;

  signals:
    void stopRequested(int request);

  private:
    QObject* waker_ = nullptr; // what wakes the event loop, where the platform needs one
};

} // namespace hb362::cli
