/*
 * Runs the simulator as a child process and turns its standard output into state: the device path,
 * timed log lines and command replies, all parsed by onOutput as the lines arrive. Every wait goes
 * through waitUntil, which runs a local event loop until a condition holds, the process ends or a
 * deadline passes. start has to succeed before device() means anything. command pairs each sent
 * line with the reply at the same index, so it relies on replies coming back in the order the
 * commands were written.
 */
#include "sim_process.h"

#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace hb362::test {

SimProcess::SimProcess() {
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { onOutput(); });
    // Standard error goes straight to the test's own stderr; only standard output is parsed.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SimProcess::~SimProcess() {
    if (running())
        stop(2000);
    if (deviceHold_ >= 0)
        ::close(deviceHold_);
}

template <typename Done> bool SimProcess::waitUntil(Done done, int timeoutMs) {
    // A condition that already holds returns without running the loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done())
            loop.quit();
    };
    // Output is parsed by onOutput(), connected first, so the check sees it.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, check);
    // A finished process ends the wait early, but the final done() still decides the result.
    QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

bool SimProcess::start(const QStringList& options, int timeoutMs) {
    // A pseudo-terminal held from an earlier start is let go before a new simulator starts.
    if (deviceHold_ >= 0)
        ::close(std::exchange(deviceHold_, -1));
    process_.start(QStringLiteral(HB362_SIM_PATH),
                   QStringList(options) << QStringLiteral("--log") << QStringLiteral("-"));
    if (!process_.waitForStarted(timeoutMs))
        return false;
    // Waits until the first line starting with '/' has set device_, or until the process has
    // ended. An ended process that gave no path returns false.
    if (!waitUntil([this] { return !device_.isEmpty() || !running(); }, timeoutMs) ||
        device_.isEmpty())
        return false;
    // The device is opened only to be held. O_NONBLOCK keeps the open itself from blocking, and
    // O_NOCTTY keeps it from becoming the test's controlling terminal.
    deviceHold_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return deviceHold_ >= 0;
}

void SimProcess::onOutput() {
    partial_ += process_.readAllStandardOutput();
    qsizetype start = 0;
    // Only complete lines are parsed; the text after the last newline stays in partial_ for the
    // next call.
    for (qsizetype end; (end = partial_.indexOf('\n', start)) >= 0; start = end + 1) {
        const QString line = QString::fromUtf8(partial_.mid(start, end - start));
        if (device_.isEmpty() && line.startsWith(u'/')) {
            device_ = line;
        } else if (!line.isEmpty() && line[0].isDigit()) {
            const qsizetype blank = line.indexOf(u' ');
            logTimes_ << line.left(blank).toLongLong();
            log_ << line.mid(blank + 1);
        } else if (line == u"ok" || line.startsWith(u"error")) {
            replies_ << line;
        }
    }
    partial_.remove(0, start);
}

bool SimProcess::command(const QString& line, int timeoutMs) {
    if (!running()) {
        lastError_ = QStringLiteral("not running");
        return false;
    }
    // The index is taken before writing. A command issued inside another wait therefore waits for
    // its own later slot in replies_.
    const int index = sentCommands_++;
    process_.write(line.toUtf8() + '\n');
    if (!waitUntil([&] { return replies_.size() > index; }, timeoutMs)) {
        lastError_ = QStringLiteral("timeout");
        return false;
    }
    const QString& reply = replies_.at(index);
    // An "error <reason>" reply keeps only what follows the six characters "error ".
    lastError_ = reply == u"ok" ? QString() : reply.mid(6);
    return reply == u"ok";
}

QStringList SimProcess::log() const {
    return log_;
}

int SimProcess::waitForLog(const QString& text, int timeoutMs, int from) {
    int found = -1;
    auto done = [&] {
        for (int i = qMax(from, 0); i < log_.size(); ++i) {
            if (log_[i].contains(text)) {
                found = i;
                return true;
            }
        }
        return false;
    };
    // On timeout, found keeps its value of -1.
    waitUntil(done, timeoutMs);
    return found;
}

int SimProcess::countLog(const QString& text, int from) const {
    int n = 0;
    for (int i = qMax(from, 0); i < log_.size(); ++i)
        n += log_[i].contains(text) ? 1 : 0;
    return n;
}

bool SimProcess::stop(int timeoutMs) {
    if (!running())
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!waitUntil([this] { return !running(); }, timeoutMs)) {
        // A simulator that ignores quit is killed, and the stop counts as failed.
        process_.kill();
        process_.waitForFinished(timeoutMs);
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

} // namespace hb362::test
