#pragma once

#include <QObject>

class QSocketNotifier;

namespace hb362::cli {

// Turns SIGINT and SIGTERM into a Qt signal on the event loop (through a pipe, the
// only safe way out of a signal handler). A second signal ends the process as usual.
class StopSignals : public QObject {
    Q_OBJECT
  public:
    StopSignals();
    ~StopSignals() override;

  signals:
    void stopRequested();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace hb362::cli
