#pragma once

#include "params/parameter_values.h"
#include "params/set_labels.h"
#include "station_types.h"

#include <QHash>
#include <QObject>
#include <atomic>
#include <optional>

namespace hb362 {

class ReceiveBuffers;
class SerialLink;

// One watched port of the station, run in a thread of its own with its own event
// loop, so that its waits never nest inside another port's: wait for a controller,
// write the template, read it back, compare, report, wait until that controller is
// gone, and again, until asked to stop.
class StationWorker : public QObject {
    Q_OBJECT
  public:
    StationWorker(int portNumber, const QString& device, const ParameterValues& templateSet,
                  const EntryNames& names);

    // From any thread. A transfer under way is finished first; a controller that is
    // open gets the release before the worker ends.
    void requestStop() { stopping_ = true; }

    // The worker's whole life; returns once stopped. Started in the worker's thread.
    void run();

  signals:
    void stateChanged(int portNumber, const hb362::PortState& state);
    void finished(const hb362::StationResult& result);
    void ended(int portNumber);

  private:
    // Probes every rate in turn; the rate a controller answered at, if one did.
    std::optional<QString> findController(SerialLink& link, ReceiveBuffers& buffers);
    bool answersProbeAt(SerialLink& link, ReceiveBuffers& buffers, const QString& rate);
    bool openWatchLink(SerialLink& link);
    // Writes, reads back, compares, reports the result, releases. False when the port
    // would not open for the transfer (taken meanwhile): nothing to report then.
    bool provision(const QString& baud);
    void waitUntilGone(SerialLink& link, ReceiveBuffers& buffers, const QString& baud);
    // Waits ms in short slices; false once a stop was asked for.
    bool pause(int ms);
    void setPhase(PortState::Phase phase, int step = 0);

    int portNumber_;
    QString device_;
    QHash<QString, QString> portTable_; // this port's number, pinned to its device
    ParameterValues template_;
    EntryNames names_;
    PortState state_;
    std::atomic<bool> stopping_ = false;
};

} // namespace hb362
