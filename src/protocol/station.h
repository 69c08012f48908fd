#pragma once

#include "params/parameter_values.h"
#include "params/set_labels.h"
#include "params/station_log.h"
#include "params/text_controls.h"
#include "station_types.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QThread;

namespace hb362 {

class StationWorker;

// The provisioning station: one template set, many controllers, every watched port
// at once. Each port is a StationWorker in a thread of its own; their states and
// results come back here as queued signals. A finished controller's row is written
// to the log (appended, flushed, synced) before controllerFinished tells of it.
class Station : public QObject {
    Q_OBJECT
  public:
    struct Port {
        int number = 0;
        QString device;
    };

    // templateName: the template's file name, for the log.
    Station(const ParameterValues& templateSet, const QString& templateName,
            const EntryNames& names, QObject* parent = nullptr);
    ~Station() override; // stops and waits for every worker

    // Before start(): rows go to path from then on. False, with why, when it cannot.
    bool openLog(const QString& path, QString* why);
    void start(const QList<Port>& ports);
    // Asks every worker to end; `stopped` once all have ended.
    void stop();
    bool running() const { return !threads_.empty(); }

    // The log row of a result, as the log's header names its cells.
    QStringList logRow(const StationResult& result) const;

  signals:
    void portChanged(int portNumber, const hb362::PortState& state);
    // written: the row is in the log (always true without a log); else why not.
    void controllerFinished(const hb362::StationResult& result, bool written, const QString& why);
    void stopped();

  private:
    void onFinished(const StationResult& result);
    void onEnded();

    ParameterValues template_;
    QString templateName_;
    EntryNames names_;
    StationLog log_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::vector<std::unique_ptr<StationWorker>> workers_; // each runs in threads_[i]
    int running_ = 0;
};

// "page 3 (中控串口到VOD) not acknowledged", ...: why a controller failed, in words:
// in the language of the installed catalogue (context "hb362-protocol"), or, with
// translated false, in English whatever it is (the CSV log's words).
QString failureText(const StationResult& result, bool translated = true);
// The differences of a result, one "where: expected ... got ..." per field.
QString differencesText(const StationResult& result, bool translated = true);
// The SHA-256 (hex) of a set as a parameter file, as the log names what a controller
// holds; "" when the set has a text GBK cannot hold.
QString setSha256(const ParameterValues& values);

} // namespace hb362
