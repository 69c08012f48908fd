#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace hb362::sim {

// The simulator's log: one line per event, "<ms since start> <tag> <text>", flushed
// at once so a test can follow it while the simulator runs. Tags: RX (bytes from
// the program), TX (bytes to the program), EV (what the simulator made of them).
class SimLog {
  public:
    SimLog() { clock_.start(); }
    ~SimLog();
    SimLog(const SimLog&) = delete;
    SimLog& operator=(const SimLog&) = delete;

    // "-" writes to standard output, next to the command replies.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return file_ != nullptr; }

    void rx(const QByteArray& bytes);
    void tx(const QByteArray& bytes);
    void event(const QString& text);

    qint64 elapsedMs() const { return clock_.elapsed(); }

  private:
    void line(const char* tag, const QString& text);

    QElapsedTimer clock_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};

// Replies to stdin commands and the device line go to standard output, flushed.
void printLine(const QString& text);

} // namespace hb362::sim
