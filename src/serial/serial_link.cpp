#include "serial_link.h"

#include "byte_text.h"
#include "port_table.h"
#include "receive_buffers.h"
#include "waits.h"

#include <QFileInfo>
#include <QSerialPort>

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

SerialLink::SerialLink(ReceiveBuffers& buffers, Role role, QObject* parent)
    : QObject(parent), buffers_(buffers), role_(role), port_(new QSerialPort(this)) {
    // Pseudo-terminals have no modem lines: no handshake, nothing waits on DTR/RTS.
    port_->setFlowControl(QSerialPort::NoFlowControl);
    connect(port_, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(port_, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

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

QIODevice& SerialLink::io() const {
    if (device_)
        return *device_;
    return *port_;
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
    if (port_->isOpen())
        return applySettings(*port_, settings_);
    return true;
}

bool SerialLink::open() {
    if (isOpen())
        return true;
    lastOpenFailure_ = OpenFailure::None;
    lastOpenError_.clear();
    if (device_)
        return device_->open(QIODevice::ReadWrite);
    auto fail = [this](OpenFailure why, const QString& error) {
        lastOpenFailure_ = why;
        lastOpenError_ = error;
        return false;
    };

    const QString device =
        devicePath_.isEmpty() ? portDevice(portNumber_, portTable_) : devicePath_;
    if (device.isEmpty())
        return fail(OpenFailure::NoDevice,
                    QStringLiteral("no device for port %1").arg(portNumber_));
#ifndef Q_OS_WIN
    // Qt reports a missing device and a refused one alike in some cases; asking the
    // file system first keeps the reasons apart.
    const QFileInfo info(device);
    if (!info.exists())
        return fail(OpenFailure::NotFound, device + QStringLiteral(": no such device"));
    if (!info.isReadable() || !info.isWritable())
        return fail(OpenFailure::NoPermission, device + QStringLiteral(": permission denied"));
#endif

#ifndef Q_OS_WIN
    // The lock that keeps a second program off a busy port is named after the device:
    // a link and the device it points to must take the same one.
    const QString resolved = info.canonicalFilePath();
    port_->setPortName(resolved.isEmpty() ? device : resolved);
#else
    port_->setPortName(device);
#endif
    applySettings(*port_, settings_);
    port_->setReadBufferSize(inputBufferSize_);
    if (port_->open(QIODevice::ReadWrite))
        return true;

    const QString error = device + QStringLiteral(": ") + port_->errorString();
    const QSerialPort::SerialPortError code = port_->error();
    port_->clearError();
    switch (code) {
    case QSerialPort::DeviceNotFoundError:
        return fail(OpenFailure::NotFound, error);
    case QSerialPort::PermissionError:
        // The device itself is accessible (checked above): another program has it.
        return fail(OpenFailure::Busy, error);
    case QSerialPort::OpenError:
        return fail(OpenFailure::Busy, error);
    default:
        return fail(OpenFailure::Other, error);
    }
}

void SerialLink::close() {
    if (device_ && device_->isOpen())
        device_->close();
    if (port_->isOpen())
        port_->close();
    port_->clearError();
}

bool SerialLink::isOpen() const {
    return io().isOpen();
}

void SerialLink::clearInput() {
    if (device_ && device_->isOpen())
        device_->readAll();
    if (port_->isOpen())
        port_->clear(QSerialPort::Input);
}

void SerialLink::clearOutput() {
    if (port_->isOpen())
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
    // Binary input and a receive threshold of 1 are how this link always works.
    clearInput();
    clearOutput();
    setInputBufferSize(kOpenPortBufferBytes);
    setPortNumber(portNumber);
    open();
    return true;
}

void SerialLink::SendHex(const QString& text) {
    if (text.isEmpty())
        return;
    const QByteArray bytes = byteTextToBytes(text);
    if (io().isOpen() && io().write(bytes) == bytes.size() && port_->isOpen())
        port_->flush(); // hand it to the driver now; never waits for the line
    pumpEvents();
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
        const QByteArray chunk = io().read(kReadLimit);
        if (chunk.isEmpty())
            break;
        buffers_.appendResponse(chunk);
        if (role_ == Role::Main)
            buffers_.appendMessage(chunk);
    }
    emit bytesArrived();
}

void SerialLink::onError() {
    const QSerialPort::SerialPortError code = port_->error();
    if (code == QSerialPort::NoError || !port_->isOpen())
        return;
    if (code == QSerialPort::ResourceError || code == QSerialPort::WriteError ||
        code == QSerialPort::ReadError) {
        // The device went away (the far end hung up, a cable was pulled): give the
        // port up quietly; later sends are dropped and waits run out.
        port_->close();
        port_->clearError();
        emit portLost();
        return;
    }
    port_->clearError();
}

} // namespace hb362
