#pragma once

#include <QObject>

namespace hb362::cli {

// Turns Ctrl-C into a Qt signal on the event loop: SIGINT and SIGTERM on Linux (through
// a pipe, the only safe way out of a signal handler), Ctrl-C and Ctrl-Break in a
// Windows console (whose handler runs on a thread of its own). A second one ends the
// process as usual. One instance at a time.
class StopSignals : public QObject {
    Q_OBJECT
  public:
    StopSignals();
    ~StopSignals() override;

  signals:
    void stopRequested();

  private:
    QObject* waker_ = nullptr; // what wakes the event loop, where the platform needs one
};

} // namespace hb362::cli
