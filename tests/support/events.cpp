/*
 * Runs a nested event loop until a predicate holds, testing it at once and then every 5 ms, or
 * until a deadline passes. The predicate's last value is returned, so a condition that comes true
 * right at the deadline still counts.
 */
#include "events.h"

#include <QEventLoop>
#include <QTimer>

namespace hb362::test {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(5);
    loop.exec();
    return done();
}

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace hb362::test
