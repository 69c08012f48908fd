#include "receive_buffers.h"

#include "byte_text.h"

namespace hb362 {

void ReceiveBuffers::clearResponse() {
    response_.clear();
    responseDigits_ = 0;
}

void ReceiveBuffers::clearMessage() {
    message_.clear();
}

QString ReceiveBuffers::takeResponse() {
    QString taken = std::move(response_);
    clearResponse();
    return taken;
}

namespace {
constexpr qsizetype kCharsPerByte = 3; // "F5 "
}

void ReceiveBuffers::appendResponse(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    if (requestsWaiting_ > 0) {
        response_ += bytesToByteText(bytes);
        responseDigits_ += 2 * bytes.size();
    } else {
        // The front is what an answer is judged by, so the text is never cut there:
        // what comes after the first kKeptBytes bytes is dropped instead.
        const qsizetype room = kKeptBytes - responseDigits_ / 2;
        if (room <= 0)
            return;
        const QByteArray kept = bytes.left(room);
        response_ += bytesToByteText(kept);
        responseDigits_ += 2 * kept.size();
    }
    emit responseGrew();
}

void ReceiveBuffers::appendMessage(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    if (requestsWaiting_ > 0) {
        message_ += bytesToByteText(bytes);
        return;
    }
    const qsizetype room = kKeptBytes - message_.size() / kCharsPerByte;
    if (room > 0)
        message_ += bytesToByteText(bytes.left(room));
}

} // namespace hb362
