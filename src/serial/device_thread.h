#pragma once

#include <QString>
#include <functional>

class QObject;
class QThread;

namespace hb362 {

// How long a call that may block on a device (open, write, close) is waited for. A
// real serial port answers in milliseconds; a Bluetooth port whose device is away,
// or a modem port, blocks for seconds or for good.
constexpr int kDeviceCallDeadlineMs = 1000;

// A thread of one link for the calls that may block on a device, so that a device
// that hangs holds up neither the caller's thread nor another port. Calls run in
// the order they were posted. A caller that stops waiting for one (the device
// hangs) abandons the thread: what is still queued runs once the hung call
// returns, then the thread ends and goes away by itself.
class DeviceThread {
  public:
    DeviceThread();
    // Waits a short while for the queue to run out (not for an abandoned thread),
    // then leaves the thread to end by itself.
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Leaves the thread to end by itself once what is queued has run (a call in it
    // hangs); the destructor then does not wait for it.
    void abandon() { abandoned_ = true; }

    QThread* thread() const { return thread_; }
    // Runs job in the thread, after what was posted before; returns at once.
    void post(std::function<void()> job);
    // Runs job in the thread and waits until it has returned or ms have passed;
    // with pump, events run meanwhile (a local event loop), else the caller's thread
    // just waits. False when the job had not returned in time: it still runs later.
    bool call(std::function<void()> job, int ms, bool pump);

  private:
    QThread* thread_;
    QObject* context_; // lives in thread_: queued calls go through it
    bool abandoned_ = false;
};

// Devices with a call still under way in a thread that was given up on: a new open
// of one fails at once instead of hanging another thread behind it. Thread-safe.
namespace hung_devices {
void add(const QString& device);
void remove(const QString& device);
bool contains(const QString& device);
} // namespace hung_devices

} // namespace hb362
