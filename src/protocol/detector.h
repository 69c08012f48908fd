#pragma once

#include "port_probe.h"
#include "scan_seen.h"
#include "serial/serial_link.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <optional>

namespace hb362 {

// Where a detection stands. None: no verdict yet, or none to come (the scan was
// cancelled, or a port refused a rate); Found: a port answered; NothingFound: every
// port was tried and none answered.
enum class DetectionStatus { None, Found, NothingFound };

// The verdict of one detection, shared with the connect sequence.
struct DetectionVerdict {
    DetectionStatus ConnectStatus = DetectionStatus::None;
    std::optional<int> FoundPort; // the answering port number
    QString VodBaud;              // the rate the probe was answered at
};

// One scan of ports 1..20 at seven rates, run by one detection window (or the
// command line). Each instance serves one scan. Both ways of scanning probe a port
// with a PortProbe, each on a link and receive text of its own.
class Detector : public QObject {
    Q_OBJECT
  public:
    explicit Detector(QObject* parent = nullptr);

    const DetectionVerdict& verdict() const { return verdict_; }
    // What the ports were like, for a scan that found nothing.
    const ScanSeen& seen() const { return seen_; }
    // The scan has returned (with or without a verdict) or was cancelled.
    bool finished() const { return finished_; }

    // The scan of ports 1..20 (then, when none answered, of the ports past 20 that are
    // there), or of port `only` alone, each at the seven rates; the
    // log goes out through logCleared() and logAppended(), a port that will not open
    // through portSkipped().
    void scan(std::optional<int> only = std::nullopt);
    // The detection window's scan: every port.
    void OpenPortNum_自动连接() { scan(); }
    // The detection window was closed: end the scan at the next step, no verdict.
    void cancel();

    // Probe all ports that open at the same time instead of one after another (the
    // command line; the window scans one port after another). The verdict and the
    // log are the ones the port-by-port scan gives: the lowest-numbered port that
    // answers wins, and the log comes port by port in order, up to that port.
    void setAllAtOnce(bool on) { allAtOnce_ = on; }

  signals:
    void logCleared();
    void logAppended(const QString& text);
    // A port number that could not be opened (no log line for it).
    void portSkipped(int portNumber, hb362::OpenFailure why, const QString& error);
    void scanFinished();

  private:
    void finish();
    void scanAllAtOnce();
    // Probes these ports one after another; true once one answered (verdict set).
    bool scanInTurn(const QList<int>& numbers, const QHash<QString, QString>& portTable);
    // Probes one opened port at the seven rates, passing its log on as it grows.
    PortProbe::State probeInTurn(PortProbe& probe);
    // The verdict for the port that answered.
    void found(const PortProbe& winner);

    DetectionVerdict verdict_;
    ScanSeen seen_;
    bool finished_ = false;
    bool cancelled_ = false;
    bool allAtOnce_ = false;
    // While the scan waits: what cancel() ends at once.
    QEventLoop* waitLoop_ = nullptr;
    PortProbe* current_ = nullptr;
};

} // namespace hb362
