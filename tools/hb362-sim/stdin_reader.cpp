/*
 * Delivers complete stdin lines and SIGTERM/SIGINT arrivals to the event loop, both watched by
 * socket notifiers so that nothing blocks. Signals pass through a self-pipe. Stdin chunks are
 * buffered until a newline, and end of input emits any unterminated rest before endOfInput.
 */
#include "stdin_reader.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace hb362::sim {

namespace {

int signalPipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte to the nonblocking pipe and restores errno
// for the interrupted code.
extern "C" void onSignal(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    errno = saved;
}

} // namespace

StdinReader::StdinReader(QObject* parent) : QObject(parent) {
    if (::pipe(signalPipe) == 0) {
        for (int fd : signalPipe)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
        signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(signalNotifier_, &QSocketNotifier::activated, this, [this] {
            char buf[16];
            // Drains every pending byte, so a burst of signals gives one terminated and the
            // notifier stops firing.
            while (::read(signalPipe[0], buf, sizeof buf) > 0) {
            }
            emit terminated();
        });
    }
    stdinNotifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(stdinNotifier_, &QSocketNotifier::activated, this, &StdinReader::onReadable);
}

StdinReader::~StdinReader() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

void StdinReader::onReadable() {
    char buf[65536];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        stdinNotifier_->setEnabled(false);
        if (!partial_.isEmpty())
            emit line(QString::fromUtf8(std::exchange(partial_, QByteArray())));
        emit endOfInput();
        return;
    }
    partial_.append(buf, n);
    qsizetype start = 0;
    // A chunk may hold several lines or part of one; for "ab\r\ncd", "ab" is emitted and "cd"
    // stays in partial_.
    for (qsizetype end; (end = partial_.indexOf('\n', start)) >= 0; start = end + 1) {
        QByteArray text = partial_.mid(start, end - start);
        if (text.endsWith('\r'))
            text.chop(1);
        emit line(QString::fromUtf8(text));
    }
    partial_.remove(0, start);
}

} // namespace hb362::sim
