#pragma once

#include <QObject>
#include <QString>

namespace hb362 {

// The two receive texts shared by both ports: ResponseBuffer (everything received on
// either port since it was last cleared) and MessageBuffer (everything received on
// the main port since the last dispatch).
//
// A controller that never stops sending must not fill the memory while nobody asks
// it anything: with no request waiting, each keeps only the text of the first
// kKeptBytes bytes since it was last cleared. Answers and messages are recognised by
// their first characters, so a text is never cut at its front: a flood can never
// move some later byte to the place of the first. While a request waits
// (RequestWaiting, held by every wait and every transfer), both are kept whole.
class ReceiveBuffers : public QObject {
    Q_OBJECT
  public:
    static constexpr qsizetype kKeptBytes = 64 * 1024;

    explicit ReceiveBuffers(QObject* parent = nullptr) : QObject(parent) {}

    // Held by every request for as long as it waits for its answer.
    class RequestWaiting {
      public:
        explicit RequestWaiting(const ReceiveBuffers& buffers) : buffers_(buffers) {
            ++buffers_.requestsWaiting_;
        }
        ~RequestWaiting() { --buffers_.requestsWaiting_; }
        RequestWaiting(const RequestWaiting&) = delete;
        RequestWaiting& operator=(const RequestWaiting&) = delete;

      private:
        const ReceiveBuffers& buffers_;
    };

    const QString& ResponseBuffer() const { return response_; }
    const QString& MessageBuffer() const { return message_; }

    // ResponseBuffer with its blanks removed, counted without building it.
    qsizetype responseDigits() const { return responseDigits_; }

    void clearResponse();
    void clearMessage();
    // Returns ResponseBuffer and empties it.
    QString takeResponse();

    void appendResponse(const QByteArray& bytes);
    void appendMessage(const QByteArray& bytes);

  signals:
    // ResponseBuffer grew; waits re-check their condition.
    void responseGrew();

  private:
    QString response_;
    QString message_;
    qsizetype responseDigits_ = 0;
    mutable int requestsWaiting_ = 0; // a count of waits, not part of the texts
};

} // namespace hb362
