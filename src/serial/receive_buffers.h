#pragma once

#include <QObject>
#include <QString>

namespace hb362 {

// The two receive texts shared by both ports: ResponseBuffer (everything received on
// either port since it was last cleared) and MessageBuffer (everything received on
// the main port since the last dispatch).
class ReceiveBuffers : public QObject {
    Q_OBJECT
  public:
    explicit ReceiveBuffers(QObject* parent = nullptr) : QObject(parent) {}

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
};

} // namespace hb362
