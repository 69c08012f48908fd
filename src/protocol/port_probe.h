#pragma once

#include "serial/receive_buffers.h"
#include "serial/serial_link.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace hb362 {

// The probe of one port in a scan: its own link and receive text, the seven rates in
// order, driven by its own timer instead of a wait. The scan one port after another
// runs one probe at a time; the scan of all ports at once runs them side by side. The
// log it writes is the detection window's, kept here until the scan passes it on.
class PortProbe : public QObject {
    Q_OBJECT
  public:
    enum class State { Idle, Probing, Answered, NoAnswer, Failed, Stopped };

    explicit PortProbe(int portNumber, QObject* parent = nullptr);

    int portNumber() const { return portNumber_; }
    // Opens the port as the scan does (9600,n,8,2, 1024-byte input buffer), with
    // portTable (the settings file's keys and values) saying where the number leads.
    bool open(const QHash<QString, QString>& portTable) {
        return startOpen(portTable) && link_.endOpen();
    }
    // The same in two halves (see SerialLink::startOpen), so that all ports open at
    // the same time; link().endOpen() takes the result.
    bool startOpen(const QHash<QString, QString>& portTable);
    SerialLink& link() { return link_; }

    // Probes at the seven rates in order, until one is answered.
    void start();
    // Ends the probing at once (another port has won): the port is closed.
    void stop();

    State state() const { return state_; }
    bool done() const { return state_ != State::Idle && state_ != State::Probing; }
    // The rate that was answered.
    QString answeredRate() const { return rate_; }
    // The log so far, in the pieces the window's log would get them.
    const QStringList& log() const { return log_; }

  signals:
    // The log grew or the state changed.
    void changed();

  private:
    void probeNext();
    // The probe at one rate: its log line, the rate, the probe sent (onTimer() takes
    // the answer).
    void botelv自动检测(const QString& baud);
    void onResponse();
    void onTimer();
    void end(State state);

    int portNumber_;
    ReceiveBuffers buffers_;
    SerialLink link_;
    QTimer timer_;
    State state_ = State::Idle;
    int rateIndex_ = -1;
    QString rate_;
    QStringList log_;
};

} // namespace hb362
