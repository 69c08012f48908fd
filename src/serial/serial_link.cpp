#include "serial_link.h"

#include "byte_text.h"
#include "port_table.h"
#include "receive_buffers.h"
#include "waits.h"

#include "device_thread.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

namespace hb362 {

namespace {

bool applySettings(QSerialPort& port, const LineSettings& s) {
    // Every part is tried, so one refused part does not keep the others back.
    bool ok = port.setBaudRate(s.baud);
    ok = port.setParity(QSerialPort::NoParity) && ok;
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && ok;
    ok = port.setStopBits(s.stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop) && ok;
    return ok;
}

} // namespace

// An open handed to the device thread. The thread fills it in; the link takes the
// result, or gives it up and leaves the thread to close what it opened late.
struct SerialLink::OpenAttempt {
    std::mutex mutex;
    bool done = false;
    bool givenUp = false;
    QSerialPort* port = nullptr; // opened, now in the link's thread
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    QString errorString;
};

namespace {

// Opens a port as the link wants it, in the calling thread.
QSerialPort* openSerialPort(const QString& name, const LineSettings& settings, int bufferBytes,
                            QSerialPort::SerialPortError* error, QString* errorString) {
    auto* port = new QSerialPort;
    // Pseudo-terminals have no modem lines: no handshake, nothing waits on DTR/RTS.
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setPortName(name);
    applySettings(*port, settings);
    port->setReadBufferSize(bufferBytes);
    if (port->open(QIODevice::ReadWrite))
        return port;
    *error = port->error();
    *errorString = port->errorString();
    delete port;
    return nullptr;
}

// Closes and deletes a port in the calling thread (its own).
void closePort(QSerialPort* port) {
    port->close();
    delete port;
}

#ifdef Q_OS_WIN
// Writes all of bytes to a port's handle (opened for overlapped I/O), waiting for it
// at most the deadline; false when it failed or did not end in time. The event's low
// bit keeps the completion off the port's completion port: Qt's notifier there
// would not know this write.
bool writeAll(HANDLE handle, const QByteArray& bytes) {
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event)
        return false;
    qsizetype sent = 0;
    bool ok = true;
    while (ok && sent < bytes.size()) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(event) | 1);
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.constData() + sent, DWORD(bytes.size() - sent), nullptr,
                         &overlapped)) {
            if (::GetLastError() != ERROR_IO_PENDING) {
                ok = false;
                break;
            }
            if (::WaitForSingleObject(event, kDeviceCallDeadlineMs) != WAIT_OBJECT_0) {
                // The overlapped structure must outlive the write: cancel and wait.
                ::CancelIoEx(handle, &overlapped);
                ::GetOverlappedResult(handle, &overlapped, &written, TRUE);
                ok = false;
                break;
            }
        }
        ok = ::GetOverlappedResult(handle, &overlapped, &written, TRUE) && written > 0;
        sent += written;
    }
    ::CloseHandle(event);
    return ok;
}
#else
// Writes all of bytes to a non-blocking descriptor; false when it failed.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, kDeviceCallDeadlineMs) > 0 && !(out.revents & (POLLERR | POLLNVAL)))
                continue;
        }
        return false;
    }
    return true;
}
#endif

} // namespace

SerialLink::SerialLink(ReceiveBuffers& buffers, Role role, QObject* parent)
    : QObject(parent), buffers_(buffers), role_(role) {}

SerialLink::~SerialLink() {
    close();
}

void SerialLink::useDevice(QIODevice* device) {
    close();
    if (device_)
        disconnect(device_.data(), nullptr, this, nullptr);
    device_ = device;
    if (device_)
        connect(device_.data(), &QIODevice::readyRead, this, &SerialLink::onReadyRead);
}

QIODevice* SerialLink::io() const {
    if (device_)
        return device_;
    return port_;
}

void SerialLink::setPortNumber(int portNumber) {
    // The number of an open port cannot change; the caller closes it first.
    if (isOpen())
        return;
    portNumber_ = portNumber;
}

bool SerialLink::setSettings(const LineSettings& settings) {
    if (!settings.valid())
        return false;
    settings_ = settings;
    if (!port_)
        return true;
    // In the device thread while this thread waits (no events run, so nothing here
    // touches the port meanwhile): a device may block in its configuration too. From
    // inside a write's wait, the settings wait for that write first.
    QSerialPort* const port = port_;
    auto ok = std::make_shared<std::atomic<bool>>(false);
    if (deviceThread().call([port, ok, s = settings_] { *ok = applySettings(*port, s); },
                            kDeviceCallDeadlineMs, false))
        return *ok;
    // The device hangs: give the port up, as one that went away. Nothing was refused,
    // and a closed link keeps settings for its next open.
    release(false);
    emit portLost();
    return true;
}

bool SerialLink::open() {
    return startOpen() && endOpen();
}

OpenFailure SerialLink::failOpen(OpenFailure why, const QString& error) {
    lastOpenFailure_ = why;
    lastOpenError_ = error;
    return why;
}

bool SerialLink::startOpen() {
    if (isOpen() || attempt_)
        return true;
    lastOpenFailure_ = OpenFailure::None;
    lastOpenError_.clear();
    if (device_)
        return device_->open(QIODevice::ReadWrite);

    const QString device =
        devicePath_.isEmpty() ? portDevice(portNumber_, portTable_) : devicePath_;
    if (device.isEmpty()) {
        failOpen(OpenFailure::NoDevice, QStringLiteral("no device for port %1").arg(portNumber_));
        return false;
    }
#ifndef Q_OS_WIN
    // Qt reports a missing device and a refused one alike in some cases; asking the
    // file system first keeps the reasons apart.
    const QFileInfo info(device);
    if (!info.exists()) {
        failOpen(OpenFailure::NotFound, device + QStringLiteral(": no such device"));
        return false;
    }
    if (!info.isReadable() || !info.isWritable()) {
        failOpen(OpenFailure::NoPermission, device + QStringLiteral(": permission denied"));
        return false;
    }
    // The lock that keeps a second program off a busy port is named after the device:
    // a link and the device it points to must take the same one.
    const QString resolved = info.canonicalFilePath();
    portDevice_ = resolved.isEmpty() ? device : resolved;
#else
    portDevice_ = device;
#endif
    // A device still stuck in a call of an earlier open or write would only hold up
    // this one too.
    if (hung_devices::contains(portDevice_)) {
        failOpen(OpenFailure::TimedOut, device + QStringLiteral(": does not open in time"));
        return false;
    }

    auto attempt = std::make_shared<OpenAttempt>();
    attempt_ = attempt;
    openClock_.start();
    const QString name = portDevice_;
    const LineSettings settings = settings_;
    const int bufferBytes = inputBufferSize_;
    // The port is opened in the device thread and then handed to this one. On
    // Windows too: Qt completes its overlapped I/O through one completion port of the
    // process, whose thread posts each completion to the port's notifier, a child of
    // the port, in whatever thread that lives in when it comes; moving the port moves
    // the notifier, its timers and its posted events with it.
    QThread* home = thread();
    deviceThread().post([this, attempt, name, settings, bufferBytes, home] {
        QSerialPort::SerialPortError error = QSerialPort::NoError;
        QString errorString;
        QSerialPort* port = openSerialPort(name, settings, bufferBytes, &error, &errorString);
        const std::lock_guard lock(attempt->mutex);
        if (attempt->givenUp) {
            if (port)
                closePort(port);
            return;
        }
        if (port)
            port->moveToThread(home);
        attempt->port = port;
        attempt->error = error;
        attempt->errorString = errorString;
        attempt->done = true;
        // The link is alive: it gives the attempt up before it goes.
        QMetaObject::invokeMethod(this, &SerialLink::openEnded, Qt::QueuedConnection);
    });
    return true;
}

bool SerialLink::openPending() const {
    if (!attempt_)
        return false;
    const std::lock_guard lock(attempt_->mutex);
    return !attempt_->done;
}

bool SerialLink::endOpen() {
    if (!attempt_)
        return isOpen();
    const std::shared_ptr<OpenAttempt> attempt = attempt_;
    const qint64 left = kDeviceCallDeadlineMs - openClock_.elapsed();
    bool done;
    {
        const std::lock_guard lock(attempt->mutex);
        done = attempt->done;
    }
    if (!done && left > 0) {
        QEventLoop loop;
        openWait_ = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &SerialLink::openEnded, &loop, &QEventLoop::quit);
        deadline.start(int(left));
        loop.exec();
        openWait_ = nullptr;
    }
    // close() meanwhile gave the open up.
    if (attempt_ != attempt)
        return false;
    attempt_.reset();

    std::unique_lock lock(attempt->mutex);
    if (!attempt->done) {
        attempt->givenUp = true;
        lock.unlock();
        abandonDeviceThread(portDevice_);
        failOpen(OpenFailure::TimedOut, portDevice_ + QStringLiteral(": does not open in time"));
        return false;
    }
    if (attempt->port) {
        adopt(attempt->port);
        return true;
    }
    const QString error = portDevice_ + QStringLiteral(": ") + attempt->errorString;
    switch (attempt->error) {
    case QSerialPort::DeviceNotFoundError:
        failOpen(OpenFailure::NotFound, error);
        break;
    case QSerialPort::PermissionError:
        // The device itself is accessible (checked above): another program has it.
    case QSerialPort::OpenError:
        failOpen(OpenFailure::Busy, error);
        break;
    default:
        failOpen(OpenFailure::Other, error);
        break;
    }
    return false;
}

void SerialLink::adopt(QSerialPort* port) {
    port_ = port;
    connect(port_, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(port_, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

DeviceThread& SerialLink::deviceThread() {
    if (!deviceThread_)
        deviceThread_ = std::make_unique<DeviceThread>();
    return *deviceThread_;
}

void SerialLink::abandonDeviceThread(const QString& device) {
    if (!deviceThread_)
        return;
    hung_devices::add(device);
    deviceThread_->post([device] { hung_devices::remove(device); });
    deviceThread_->abandon();
    deviceThread_.reset(); // ends by itself once its queue has run
}

void SerialLink::release(bool wait) {
    QSerialPort* port = port_;
    port_ = nullptr;
    disconnect(port, nullptr, this, nullptr);
    port->moveToThread(deviceThread().thread());
    auto job = [port] { closePort(port); };
    if (!wait) {
        deviceThread_->post(job);
        abandonDeviceThread(portDevice_);
        return;
    }
    // Not an event loop: close() is called from handlers and destructors that must
    // not see other events run; it waits only as long as a device hangs.
    if (!deviceThread().call(job, kDeviceCallDeadlineMs, false))
        abandonDeviceThread(portDevice_);
}

void SerialLink::close() {
    if (attempt_) {
        std::unique_lock lock(attempt_->mutex);
        QSerialPort* late = nullptr;
        if (attempt_->done)
            late = std::exchange(attempt_->port, nullptr);
        else
            attempt_->givenUp = true;
        const bool stuck = !attempt_->done;
        lock.unlock();
        attempt_.reset();
        if (openWait_)
            openWait_->quit();
        if (late)
            adopt(late);
        else if (stuck)
            abandonDeviceThread(portDevice_);
    }
    if (device_ && device_->isOpen())
        device_->close();
    if (port_)
        release(true);
}

bool SerialLink::isOpen() const {
    return device_ ? device_->isOpen() : port_ != nullptr;
}

void SerialLink::clearInput() {
    if (device_ && device_->isOpen())
        device_->readAll();
    if (port_)
        port_->clear(QSerialPort::Input);
}

void SerialLink::clearOutput() {
    if (port_)
        port_->clear(QSerialPort::Output);
}

void SerialLink::setInputBufferSize(int bytes) {
    // Like the size of a driver buffer, it takes effect at the next open.
    if (bytes > 0)
        inputBufferSize_ = bytes;
}

bool SerialLink::OpenPort(int portNumber, const LineSettings& settings) {
    // Refused while the port is still open, so the number is set again once it is
    // closed: the port opened is the one asked for either way.
    setPortNumber(portNumber);
    close();
    setSettings(settings);
    clearInput();
    clearOutput();
    setInputBufferSize(kOpenPortBufferBytes);
    setPortNumber(portNumber);
    return open();
}

void SerialLink::SendHex(const QString& text) {
    if (text.isEmpty())
        return;
    const QByteArray bytes = byteTextToBytes(text);
    if (device_) {
        if (device_->isOpen())
            device_->write(bytes);
    } else if (port_) {
        writeOffThread(bytes);
    }
    pumpEvents();
}

void SerialLink::writeOffThread(const QByteArray& bytes) {
#ifdef Q_OS_WIN
    const HANDLE handle = port_->handle();
#else
    const int fd = int(port_->handle());
#endif
    QSerialPort* const port = port_;
    // The handle stays valid: the port is closed by the same thread, after this.
#ifdef Q_OS_WIN
    if (deviceThread().call([handle, bytes] { writeAll(handle, bytes); }, kDeviceCallDeadlineMs,
                            true))
#else
    if (deviceThread().call([fd, bytes] { writeAll(fd, bytes); }, kDeviceCallDeadlineMs, true))
#endif
        return;
    // The device does not take the bytes: give the port up, as one that went away.
    // (Events ran meanwhile: the port may be closed or open anew.)
    if (port_ != port)
        return;
    release(false);
    emit portLost();
}

QString SerialLink::SendAndCollect(const QString& text, int waitMs) {
    const ReceiveBuffers::RequestWaiting waiting(buffers_);
    buffers_.clearResponse();
    SendHex(text);
    DelayMs(waitMs);
    return buffers_.takeResponse();
}

void SerialLink::onReadyRead() {
    for (;;) {
        QIODevice* const from = io();
        const QByteArray chunk = from ? from->read(kReadLimit) : QByteArray();
        if (chunk.isEmpty())
            break;
        buffers_.appendResponse(chunk);
        if (role_ == Role::Main)
            buffers_.appendMessage(chunk);
    }
    emit bytesArrived();
}

void SerialLink::onError() {
    if (!port_)
        return;
    const QSerialPort::SerialPortError code = port_->error();
    if (code == QSerialPort::NoError || !port_->isOpen())
        return;
    if (code == QSerialPort::ResourceError || code == QSerialPort::WriteError ||
        code == QSerialPort::ReadError) {
        // The device went away (the far end hung up, a cable was pulled): give the
        // port up quietly; later sends are dropped and waits run out.
        // This runs inside the port's own handler: it is closed here, as it must
        // not go away under it, and deleted later.
        port_->close();
        port_->clearError();
        disconnect(port_, nullptr, this, nullptr);
        lostPort_.reset(std::exchange(port_, nullptr));
        emit portLost();
        return;
    }
    port_->clearError();
}

} // namespace hb362
