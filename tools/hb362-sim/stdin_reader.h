#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace hb362::sim {

// Reads command lines from standard input without blocking the event loop, and
// turns SIGTERM and SIGINT into an ordinary event.
class StdinReader : public QObject {
    Q_OBJECT
  public:
    explicit StdinReader(QObject* parent = nullptr);
    ~StdinReader() override;

  signals:
    void line(const QString& text);
    void endOfInput();
    void terminated();

  private:
    void onReadable();

    QSocketNotifier* stdinNotifier_ = nullptr;
    QSocketNotifier* signalNotifier_ = nullptr;
    QByteArray partial_;
};

} // namespace hb362::sim
