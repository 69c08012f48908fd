#pragma once

#include "serial/serial_link.h"

#include <QObject>
#include <QString>

namespace hb362 {
class Detector;
}

namespace hb362::cli {

// Prints a scan's log line by line as each probe ends, and why a port could not be
// opened; numbers with no device behind them are gathered into one line.
class ScanLog : public QObject {
  public:
    explicit ScanLog(Detector& detector);
    ~ScanLog() override;

  private:
    void append(const QString& text);
    void skipped(int portNumber, OpenFailure why, const QString& error);
    void flushMissing();

    QString pending_;
    int missingFirst_ = 0;
    int missingLast_ = 0;
};

} // namespace hb362::cli
