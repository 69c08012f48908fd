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

void ReceiveBuffers::appendResponse(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    response_ += bytesToByteText(bytes);
    responseDigits_ += 2 * bytes.size();
    emit responseGrew();
}

void ReceiveBuffers::appendMessage(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    message_ += bytesToByteText(bytes);
}

} // namespace hb362
