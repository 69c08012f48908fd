#include "detector.h"

#include "commands.h"
#include "params/code_text.h"
#include "protocol_texts.h"
#include "serial/port_table.h"
#include "serial/waits.h"

namespace hb362 {

Detector::Detector(ReceiveBuffers& buffers, QObject* parent)
    : QObject(parent), port_(buffers, SerialLink::Role::Detection) {}

void Detector::cancel() {
    cancelled_ = true;
    port_.close();
    finish();
}

void Detector::finish() {
    if (finished_)
        return;
    finished_ = true;
    emit scanFinished();
}

void Detector::scan(std::optional<int> only) {
    emit logCleared();
    port_.setSettings(kScanLine);
    port_.clearInput();
    port_.clearOutput();
    port_.setInputBufferSize(SerialLink::kScanBufferBytes);

    const int first = only.value_or(kFirstPortNumber);
    const int last = only.value_or(kLastPortNumber);
    for (int p = first; p <= last && !cancelled_; ++p) {
        port_.setPortNumber(p);
        port_.open();
        if (port_.isOpen()) {
            for (const QString& rate : baudTexts()) {
                if (cancelled_)
                    break;
                if (botelv自动检测(rate, p)) {
                    finish();
                    return;
                }
            }
        } else {
            emit portSkipped(p, port_.lastOpenFailure(), port_.lastOpenError());
        }
        port_.close();
    }
    port_.close();
    if (!cancelled_)
        verdict_.ConnectStatus = QStringLiteral("false");
    finish();
}

bool Detector::botelv自动检测(const QString& baud, int portNumber) {
    emit logAppended(texts::kLogPort + QString::number(portNumber) + texts::kLogBaud + baud +
                     texts::kLogDashes);
    // A port that refuses a rate ends the whole scan without a verdict.
    if (!port_.setSettings(kScanLine.atBaud(baud.toInt()))) {
        cancelled_ = true;
        return false;
    }
    pumpEvents();
    const QString reply = port_.SendAndCollect(commands::kProbe, commands::kProbeWaitMs);
    if (cancelled_)
        return false;
    if (reply.startsWith(commands::kProbeAnswer)) {
        verdict_.FoundPort = QString::number(portNumber);
        emit logAppended(texts::kLogFound + QStringLiteral("\r\n"));
        verdict_.ConnectStatus = QStringLiteral("ok");
        port_.close();
        pumpEvents();
        verdict_.VodBaud = baud;
        DelayMs(commands::kFoundPauseMs);
        return true;
    }
    emit logAppended(texts::kLogNone + QStringLiteral("\r\n"));
    return false;
}

} // namespace hb362
