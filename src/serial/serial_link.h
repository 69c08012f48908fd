#pragma once

#include "line_settings.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QSerialPort;

namespace hb362 {

class ReceiveBuffers;

// Why the last open() failed, for people who must fix it.
enum class OpenFailure { None, NoDevice, NotFound, Busy, NoPermission, Other };

// One serial port of a window. The main port feeds both receive texts and announces
// every receive event (the window restarts its 30 ms idle timer); the detection port
// feeds ResponseBuffer only.
class SerialLink : public QObject {
    Q_OBJECT
  public:
    enum class Role { Main, Detection };
    static constexpr int kReadLimit = 2000; // bytes taken by one read
    // Bytes Qt keeps read ahead: for a port opened by OpenPort, and during the scan.
    static constexpr int kOpenPortBufferBytes = 2048;
    static constexpr int kScanBufferBytes = 1024;

    SerialLink(ReceiveBuffers& buffers, Role role, QObject* parent = nullptr);
    ~SerialLink() override;

    // Where port numbers lead: the settings file's keys and values (see portDevice),
    // read once by whoever opens ports. Until then, the system's list.
    void setPortTable(const QHash<QString, QString>& settings) { portTable_ = settings; }
    // A device named directly ("/dev/ttyUSB5", "COM23", "\\.\COM23"), used instead of
    // the port number from the next open() on; "" goes back to the number.
    void setDevicePath(const QString& device) { devicePath_ = device; }

    // Runs the link over device (not owned) instead of its serial port, from the next
    // open() on: tests put a scripted controller here. Port numbers and line settings
    // are kept but mean nothing to it. nullptr goes back to the serial port.
    void useDevice(QIODevice* device);

    // The port component's operations; each fails quietly as the port allows.
    void setPortNumber(int portNumber);
    int portNumber() const { return portNumber_; }
    // Takes effect at once on an open port. False when the settings are not valid or
    // the port refuses them.
    bool setSettings(const LineSettings& settings);
    const LineSettings& settings() const { return settings_; }
    bool open();
    void close(); // harmless on a closed port
    bool isOpen() const;
    OpenFailure lastOpenFailure() const { return lastOpenFailure_; }
    QString lastOpenError() const { return lastOpenError_; }
    void clearInput();
    void clearOutput();
    void setInputBufferSize(int bytes);

    // Configures and opens the port in the fixed order; true always.
    bool OpenPort(int portNumber, const LineSettings& settings);
    // Writes a byte text in one write, then lets pending events run; "" does nothing.
    // A failed write (closed port) is ignored.
    void SendHex(const QString& text);
    // Clears ResponseBuffer, sends, waits waitMs in full, returns what came and clears.
    QString SendAndCollect(const QString& text, int waitMs);

  signals:
    // After every receive event of this port (also one that found no byte). Slots
    // must not wait: Qt reports no further bytes until the receive handler returns.
    void bytesArrived();
    // The device went away while open; the link is closed now.
    void portLost();

  private:
    void onReadyRead();
    void onError();

    ReceiveBuffers& buffers_;
    Role role_;
    // What bytes go through: the serial port, or the device the link was given.
    QIODevice& io() const;

    QSerialPort* port_;
    QPointer<QIODevice> device_; // null again once the device is gone
    int portNumber_ = 0;
    QHash<QString, QString> portTable_;
    QString devicePath_;
    LineSettings settings_ = kScanLine;
    OpenFailure lastOpenFailure_ = OpenFailure::None;
    QString lastOpenError_;
    int inputBufferSize_ = kOpenPortBufferBytes;
};

} // namespace hb362
