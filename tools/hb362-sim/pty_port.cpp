#include "pty_port.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace hb362::sim {

namespace {

int speedToBaud(speed_t s) {
    struct Pair {
        speed_t code;
        int baud;
    };
    static constexpr Pair table[] = {
        {B50, 50},         {B75, 75},         {B110, 110},         {B134, 134},
        {B150, 150},       {B200, 200},       {B300, 300},         {B600, 600},
        {B1200, 1200},     {B1800, 1800},     {B2400, 2400},       {B4800, 4800},
        {B9600, 9600},     {B19200, 19200},   {B38400, 38400},     {B57600, 57600},
        {B115200, 115200}, {B230400, 230400}, {B460800, 460800},   {B500000, 500000},
        {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000}, {B2000000, 2000000},
    };
    for (const Pair& p : table) {
        if (p.code == s)
            return p.baud;
    }
    return 0;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

constexpr int kPaceTickMs = 2;
constexpr int kBitsPerByte = 11; // start bit, 8 data bits, 2 stop bits
constexpr int kMaxPaceCredit = 64;

} // namespace

PtyPort::PtyPort(QObject* parent) : QObject(parent) {
    paceTimer_.setTimerType(Qt::PreciseTimer);
    paceTimer_.setInterval(kPaceTickMs);
    connect(&paceTimer_, &QTimer::timeout, this, &PtyPort::onPaceTick);
    inboundTimer_.setTimerType(Qt::PreciseTimer);
    inboundTimer_.setSingleShot(true);
    connect(&inboundTimer_, &QTimer::timeout, this, &PtyPort::onInboundTimer);
    lineClock_.start();
}

PtyPort::~PtyPort() {
    removeLink();
    hangup();
}

bool PtyPort::open(QString* error) {
    char name[256] = {};
    if (::openpty(&master_, &slaveCopy_, name, nullptr, nullptr) != 0) {
        *error = QStringLiteral("openpty: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);

    // Raw from the start, so nothing is echoed or translated before the program
    // has opened the port and set its own mode.
    termios t{};
    if (::tcgetattr(slaveCopy_, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(slaveCopy_, TCSANOW, &t);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slaveCopy_, F_SETFD, FD_CLOEXEC);

    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyPort::onReadable);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { pump(); });
    return true;
}

bool PtyPort::makeLink(const QString& path, QString* error) {
    const QByteArray target = QFile::encodeName(slavePath_);
    const QByteArray link = QFile::encodeName(path);
    ::unlink(link.constData()); // an old link from an earlier run
    if (::symlink(target.constData(), link.constData()) != 0) {
        *error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    linkPath_ = path;
    return true;
}

void PtyPort::removeLink() {
    if (linkPath_.isEmpty())
        return;
    ::unlink(QFile::encodeName(linkPath_).constData());
    linkPath_.clear();
}

int PtyPort::lineSpeed() const {
    // On Linux the master reports the settings the program made on the slave.
    termios t{};
    if (master_ < 0 || ::tcgetattr(master_, &t) != 0)
        return 0;
    return speedToBaud(::cfgetospeed(&t));
}

void PtyPort::send(const QByteArray& bytes) {
    if (master_ < 0 || bytes.isEmpty())
        return;
    queue_ += bytes;
    if (paced_ && lineSpeed() > 0) {
        if (!paceTimer_.isActive()) {
            paceClock_.start();
            paceLastNs_ = 0;
            paceCredit_ = 0;
            paceTimer_.start();
        }
        return;
    }
    pump();
}

void PtyPort::setPaced(bool paced) {
    paced_ = paced;
    if (!paced_) {
        paceTimer_.stop();
        pump();
    }
}

void PtyPort::writeSome(qsizetype most) {
    if (master_ < 0)
        return;
    most = qMin(most, queue_.size());
    if (most <= 0)
        return;
    const ssize_t n = ::write(master_, queue_.constData(), static_cast<size_t>(most));
    if (n > 0) {
        emit sent(queue_.left(n));
        queue_.remove(0, n);
    }
}

void PtyPort::pump() {
    writeSome(queue_.size());
    // The driver is full: go on once it can take more.
    if (writeNotifier_)
        writeNotifier_->setEnabled(master_ >= 0 && !queue_.isEmpty() && !paceTimer_.isActive());
}

void PtyPort::onPaceTick() {
    const int speed = lineSpeed();
    if (speed <= 0) { // the program's side has no speed: nothing to pace by
        paceTimer_.stop();
        pump();
        return;
    }
    // Credit grows with the time that passed at the speed of this moment, so a
    // change of speed in the middle of an answer takes effect at once.
    const qint64 now = paceClock_.nsecsElapsed();
    paceCredit_ += double(now - paceLastNs_) * speed / kBitsPerByte / 1e9;
    paceLastNs_ = now;
    const auto whole = static_cast<qsizetype>(paceCredit_);
    if (whole > 0) {
        const qsizetype before = queue_.size();
        writeSome(whole);
        paceCredit_ -= double(before - queue_.size());
        // A full driver must not save up credit for a burst later on.
        paceCredit_ = qMin(paceCredit_, double(kMaxPaceCredit));
    }
    if (queue_.isEmpty())
        paceTimer_.stop();
}

void PtyPort::onReadable() {
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
        takeIn(QByteArray(buf, n));
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Cannot happen while the slave copy is open; never spin on it if it does.
    readNotifier_->setEnabled(false);
}

void PtyPort::takeIn(const QByteArray& bytes) {
    const int speed = paced_ ? lineSpeed() : 0;
    if (speed <= 0 && inbound_.isEmpty()) {
        emit received(bytes);
        return;
    }
    // A chunk arrives when its last byte would have: after the bytes before it.
    const qint64 lineNs = speed > 0 ? bytes.size() * kBitsPerByte * 1000000000LL / speed : 0;
    inboundLineFreeNs_ = qMax(lineClock_.nsecsElapsed(), inboundLineFreeNs_) + lineNs;
    inbound_.append({inboundLineFreeNs_, bytes});
    scheduleInbound();
}

void PtyPort::scheduleInbound() {
    if (inbound_.isEmpty() || inboundTimer_.isActive())
        return;
    const qint64 waitNs = inbound_.first().first - lineClock_.nsecsElapsed();
    inboundTimer_.start(int(qMax<qint64>(0, (waitNs + 999999) / 1000000)));
}

void PtyPort::onInboundTimer() {
    while (!inbound_.isEmpty() && inbound_.first().first <= lineClock_.nsecsElapsed())
        emit received(inbound_.takeFirst().second);
    scheduleInbound();
}

void PtyPort::hangup() {
    paceTimer_.stop();
    inboundTimer_.stop();
    inbound_.clear();
    queue_.clear();
    delete readNotifier_;
    readNotifier_ = nullptr;
    delete writeNotifier_;
    writeNotifier_ = nullptr;
    closeFd(slaveCopy_);
    closeFd(master_);
}

} // namespace hb362::sim
