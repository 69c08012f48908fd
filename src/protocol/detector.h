#pragma once

#include "serial/serial_link.h"

#include <QObject>
#include <QString>
#include <optional>

namespace hb362 {

class ReceiveBuffers;

// The verdict of one detection, shared with the connect sequence.
struct DetectionVerdict {
    QString ConnectStatus; // "" no verdict yet, "ok" answered, "false" nothing found
    QString FoundPort;     // the answering port number in decimal
    QString VodBaud;       // the rate the probe was answered at
};

// One scan of ports 1..20 at seven rates, run by one detection window (or the
// command line). Each instance serves one scan.
class Detector : public QObject {
    Q_OBJECT
  public:
    explicit Detector(ReceiveBuffers& buffers, QObject* parent = nullptr);

    SerialLink& port() { return port_; }
    const DetectionVerdict& verdict() const { return verdict_; }
    // The scan has returned (with or without a verdict) or was cancelled.
    bool finished() const { return finished_; }

    // The scan of ports 1..20, or of port `only` alone, each at the seven rates; the
    // log goes out through logCleared() and logAppended(), a port that will not open
    // through portSkipped().
    void scan(std::optional<int> only = std::nullopt);
    // The detection window's scan: every port.
    void OpenPortNum_自动连接() { scan(); }
    // One probe at one rate on the open port; true when the controller answered.
    bool botelv自动检测(const QString& baud, int portNumber);
    // The detection window was closed: end the scan at the next step, no verdict.
    void cancel();

  signals:
    void logCleared();
    void logAppended(const QString& text);
    // A port number that could not be opened (no log line for it).
    void portSkipped(int portNumber, hb362::OpenFailure why, const QString& error);
    void scanFinished();

  private:
    void finish();

    SerialLink port_;
    DetectionVerdict verdict_;
    bool finished_ = false;
    bool cancelled_ = false;
};

} // namespace hb362
