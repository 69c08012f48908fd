#pragma once

#include "line_settings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QEventLoop;
class QIODevice;
class QSerialPort;

namespace hb362 {

class DeviceThread;
class ReceiveBuffers;

// Why the last open() failed, for people who must fix it. TimedOut: the device did
// not open within the deadline (it hangs, as a Bluetooth port whose device is away).
enum class OpenFailure { None, NoDevice, NotFound, Busy, NoPermission, Other, TimedOut };

// One serial port of a window. The main port feeds both receive texts and announces
// every receive event (the window restarts its 30 ms idle timer); the detection port
// feeds ResponseBuffer only.
//
// The calls that may block on a device (open with its configuration, write, close)
// run in a thread of the link's own with a deadline (kDeviceCallDeadlineMs): a device
// that does not open in time is given up (TimedOut), one whose write does not end in
// time is closed (portLost); either is closed for good once its blocked call returns.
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
    // the port refuses them; a port that hangs in them is given up (portLost).
    bool setSettings(const LineSettings& settings);
    const LineSettings& settings() const { return settings_; }
    // Opens and waits for the open, letting events run, at most the deadline.
    bool open();
    // The same in two halves, so that many ports can open at the same time: starts
    // the open (false when it failed at once), then takes its result, waiting for it
    // until the deadline counted from the start. openEnded() tells it has come.
    bool startOpen();
    bool endOpen();
    // An open started has not yet come to an answer.
    bool openPending() const;
    void close(); // harmless on a closed port; gives up an open under way
    bool isOpen() const;
    OpenFailure lastOpenFailure() const { return lastOpenFailure_; }
    QString lastOpenError() const { return lastOpenError_; }
    void clearInput();
    void clearOutput();
    void setInputBufferSize(int bytes);

    // Configures and opens the port in the fixed order; the result of open(). The
    // connect sequence shows no message of its own when it fails: its callers look at
    // isOpen() and lastOpenFailure() where they report one.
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
    // The device went away while open, or a write to it did not end in time; the
    // link is closed now.
    void portLost();
    // The open started by startOpen() has an answer for endOpen().
    void openEnded();

  private:
    struct OpenAttempt;
    void onReadyRead();
    void onError();
    OpenFailure failOpen(OpenFailure why, const QString& error);
    // Takes over a port opened in the device thread.
    void adopt(QSerialPort* port);
    // Hands the port to the device thread, which closes and deletes it. With wait,
    // waits for that until the deadline; a thread that misses it is given up.
    void release(bool wait);
    DeviceThread& deviceThread(); // made when first needed
    // The device thread is stuck in a call for device: later calls get a new one.
    void abandonDeviceThread(const QString& device);
    // Writes in the device thread, waiting for it until the deadline.
    void writeOffThread(const QByteArray& bytes);

    ReceiveBuffers& buffers_;
    Role role_;
    // What bytes go through: the serial port, or the device the link was given.
    QIODevice* io() const; // null when closed

    QSerialPort* port_ = nullptr;           // the open port, made by the device thread
    QString portDevice_;                    // the device it is, or is being opened
    std::unique_ptr<QSerialPort> lostPort_; // closed when lost, deleted after
    std::unique_ptr<DeviceThread> deviceThread_;
    std::shared_ptr<OpenAttempt> attempt_; // an open under way
    QElapsedTimer openClock_;
    QEventLoop* openWait_ = nullptr; // endOpen()'s wait, ended by close()
    QPointer<QIODevice> device_;     // null again once the device is gone
    int portNumber_ = 0;
    QHash<QString, QString> portTable_;
    QString devicePath_;
    LineSettings settings_ = kScanLine;
    OpenFailure lastOpenFailure_ = OpenFailure::None;
    QString lastOpenError_;
    int inputBufferSize_ = kOpenPortBufferBytes;
};

} // namespace hb362
