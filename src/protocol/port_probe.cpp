#include "port_probe.h"

#include "params/code_text.h"
#include "protocol_texts.h"
#include "wire_commands.h"

namespace hb362 {

PortProbe::PortProbe(int portNumber, QObject* parent)
    : QObject(parent), portNumber_(portNumber), link_(buffers_, SerialLink::Role::Detection) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PortProbe::onTimer);
    connect(&buffers_, &ReceiveBuffers::responseGrew, this, &PortProbe::onResponse);
}

bool PortProbe::startOpen(const QHash<QString, QString>& portTable) {
    link_.setPortTable(portTable);
    link_.setSettings(kScanLine);
    link_.setInputBufferSize(SerialLink::kScanBufferBytes);
    link_.setPortNumber(portNumber_);
    return link_.startOpen();
}

void PortProbe::start() {
    if (state_ != State::Idle)
        return;
    state_ = State::Probing;
    probeNext();
}

void PortProbe::stop() {
    if (done())
        return;
    timer_.stop();
    link_.close();
    state_ = State::Stopped;
}

void PortProbe::probeNext() {
    if (++rateIndex_ >= baudTexts().size()) {
        end(State::NoAnswer);
        return;
    }
    botelv自动检测(baudTexts()[rateIndex_]);
}

void PortProbe::botelv自动检测(const QString& baud) {
    rate_ = baud;
    log_ << texts::kLogPort + QString::number(portNumber_) + texts::kLogBaud + rate_ +
                texts::kLogDashes;
    // A port that refuses a rate ends the scan there.
    if (!link_.setSettings(kScanLine.atBaud(rate_.toInt()))) {
        end(State::Failed);
        return;
    }
    buffers_.clearResponse();
    timer_.start(commands::kProbeWaitMs);
    emit changed();
    // Last: sending lets events run, and other ports' probes with them. The answer is
    // taken when the wait is over, or at once when its first byte is 66.
    link_.SendHex(commands::kProbe);
}

void PortProbe::onResponse() {
    // Only the first byte counts: once it is 66 the answer is certain, so there is
    // no need to wait out the rest of the 300 ms. Decided outside the receive
    // handler, which must not close its own port.
    if (state_ == State::Probing && timer_.isActive() &&
        buffers_.ResponseBuffer().startsWith(commands::kProbeAnswer))
        timer_.start(0);
}

void PortProbe::onTimer() {
    if (state_ != State::Probing)
        return;
    const QString reply = buffers_.takeResponse();
    if (reply.startsWith(commands::kProbeAnswer)) {
        log_ << texts::kLogFound + QStringLiteral("\r\n");
        end(State::Answered);
        return;
    }
    log_ << texts::kLogNone + QStringLiteral("\r\n");
    probeNext();
}

void PortProbe::end(State state) {
    timer_.stop();
    link_.close();
    state_ = state;
    emit changed();
}

} // namespace hb362
