#include "waits.h"

#include "receive_buffers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace hb362 {

namespace {

constexpr qint64 kNsPerMs = 1000000;

// A single-shot precise timer that calls onOver() once more than ms milliseconds
// have passed since it was armed. Qt fires a precise timer at or after its
// deadline, so "at" is turned into "after" by a last 1 ms leg when needed.
class StrictTimer {
  public:
    template <typename F> StrictTimer(int ms, F onOver) : limitNs_(qMax(ms, 0) * kNsPerMs) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this, onOver] {
            const qint64 left = limitNs_ - clock_.nsecsElapsed();
            if (left < 0)
                onOver();
            else
                timer_.start(static_cast<int>(left / kNsPerMs) + 1);
        });
        clock_.start();
        timer_.start(qMax(ms, 0));
    }

  private:
    qint64 limitNs_;
    QElapsedTimer clock_;
    QTimer timer_;
};

// A round lasts 1 to 2 ms; n rounds are allowed n * 1.5 ms in all.
int roundsToMs(int n) {
    return (3 * n + 1) / 2;
}

} // namespace

void pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DelayMs(int ms) {
    QEventLoop loop;
    StrictTimer delay(ms, [&loop] { loop.quit(); });
    loop.exec();
}

void waitRounds(const ReceiveBuffers& buffers, int n, const std::function<bool()>& done) {
    if (n <= 0)
        return;
    const ReceiveBuffers::RequestWaiting waiting(buffers);
    QEventLoop loop;
    bool firstRoundOver = false;
    // The condition is looked at only after the first round, even if it already
    // holds: callers rely on at least one round passing.
    StrictTimer firstRound(1, [&] {
        firstRoundOver = true;
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The context object is the loop: the connection dies with this wait, so a
    // nested wait never sees an outer one's handler.
    QObject::connect(&buffers, &ReceiveBuffers::responseGrew, &loop, [&] {
        if (firstRoundOver && done())
            loop.quit();
    });
    deadline.start(roundsToMs(n));
    loop.exec();
}

void fundelay(const ReceiveBuffers& buffers, int n) {
    waitRounds(buffers, n, [&buffers] { return !buffers.ResponseBuffer().isEmpty(); });
}

void fundelay_len(const ReceiveBuffers& buffers, int n, int l) {
    waitRounds(buffers, n, [&buffers, l] { return buffers.responseDigits() >= l; });
}

} // namespace hb362
