/*
 * Plays a controller from a script. Each write is kept as byte text and added to the unmatched
 * bytes. Every step whose expected bytes now begin those bytes is consumed in order, and its reply
 * is queued on a timer. When the timer fires, the reply is appended to arrived_, readyRead is
 * emitted, and readData hands the reply out.
 */
#include "scripted_device.h"

#include "serial/byte_text.h"

#include <QTimer>
#include <cstring>

namespace hb362::test {

ScriptedDevice::ScriptedDevice(QList<ScriptStep> script, QObject* parent)
    : QIODevice(parent), script_(std::move(script)) {}

bool ScriptedDevice::open(OpenMode mode) {
    // Unbuffered: every read asks readData, so what arrived is seen at once.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 ScriptedDevice::bytesAvailable() const {
    // Replies wait in arrived_ and not in QIODevice's buffer, so they are added to whatever the
    // base class still counts.
    return arrived_.size() + QIODevice::bytesAvailable();
}

qint64 ScriptedDevice::readData(char* data, qint64 maxSize) {
    const qint64 n = qMin(maxSize, qint64(arrived_.size()));
    std::memcpy(data, arrived_.constData(), size_t(n));
    arrived_.remove(0, n);
    return n;
}

qint64 ScriptedDevice::writeData(const char* data, qint64 size) {
    const QByteArray bytes(data, size);
    written_ << bytesToByteText(bytes);
    unmatched_ += bytes;
    while (next_ < script_.size()) {
        const QByteArray expect = byteTextToBytes(script_[next_].expect);
        // A step matches only when the unmatched bytes begin with its expect. A partial write
        // waits for the rest, and one write can complete several steps in a row.
        if (!unmatched_.startsWith(expect))
            break;
        unmatched_.remove(0, expect.size());
        const QByteArray reply = byteTextToBytes(script_[next_].reply);
        ++next_;
        if (reply.isEmpty())
            continue;
        // next_ has already moved on, so next_ - 1 is the step just matched. A reply that comes
        // after the device was closed is dropped.
        QTimer::singleShot(script_[next_ - 1].afterMs, this, [this, reply] {
            if (!isOpen())
                return;
            arrived_ += reply;
            emit readyRead();
        });
    }
    return size;
}

} // namespace hb362::test
