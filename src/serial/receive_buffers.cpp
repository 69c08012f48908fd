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
    response_ += bytesToByteText(bytes);
    responseDigits_ += 2 * bytes.size();
    // Cut only once it is twice the size kept, so that a steady stream does not move
    // the text on every read.
    const qsizetype kept = kCharsPerByte * kKeptBytes;
    if (requestsWaiting_ == 0 && response_.size() > 2 * kept) {
        response_.remove(0, response_.size() - kept);
        responseDigits_ = 2 * kKeptBytes;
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
