#include "device_thread.h"

#include <QEventLoop>
#include <QHash>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace hb362 {

namespace {

// What a caller and its job share: the job marks itself done and wakes the caller,
// either its thread (a condition) or its event loop (a queued call to waker).
struct CallState {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    QObject* waker = nullptr; // in the caller's thread; null once it no longer waits
    std::function<void()> wake;
};

std::mutex hungMutex;
QHash<QString, int>& hungCounts() {
    static QHash<QString, int> counts;
    return counts;
}

} // namespace

DeviceThread::DeviceThread() : thread_(new QThread), context_(new QObject) {
    thread_->setObjectName(QStringLiteral("device calls"));
    context_->moveToThread(thread_);
    // Whoever ends the thread, the thread object goes once it has finished.
    QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    thread_->start();
}

DeviceThread::~DeviceThread() {
    // Last in the queue: the context goes when the thread finishes, then the thread.
    QObject* context = context_;
    QThread* thread = thread_;
    post([context, thread] {
        context->deleteLater();
        thread->quit();
    });
    // Normally the queue is empty and this takes no time; a thread that ends in time
    // is deleted here, so nothing is left behind at exit.
    if (!abandoned_ && thread_->wait(kDeviceCallDeadlineMs)) {
        QObject::disconnect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
        delete thread_;
    }
}

void DeviceThread::post(std::function<void()> job) {
    QMetaObject::invokeMethod(context_, std::move(job), Qt::QueuedConnection);
}

bool DeviceThread::call(std::function<void()> job, int ms, bool pump) {
    auto state = std::make_shared<CallState>();
    QEventLoop loop;
    QObject waker; // destroyed before loop: a late wake-up never reaches a dead loop
    if (pump) {
        state->waker = &waker;
        state->wake = [&loop] { loop.quit(); };
    }
    post([state, job = std::move(job)] {
        job();
        const std::lock_guard lock(state->mutex);
        state->done = true;
        state->doneChanged.notify_all();
        if (state->waker)
            QMetaObject::invokeMethod(state->waker, state->wake, Qt::QueuedConnection);
    });

    std::unique_lock lock(state->mutex);
    if (!pump) {
        state->doneChanged.wait_for(lock, std::chrono::milliseconds(ms),
                                    [&state] { return state->done; });
        return state->done;
    }
    if (!state->done) {
        lock.unlock();
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(ms);
        loop.exec();
        lock.lock();
    }
    state->waker = nullptr;
    return state->done;
}

namespace hung_devices {

void add(const QString& device) {
    const std::lock_guard lock(hungMutex);
    ++hungCounts()[device];
}

void remove(const QString& device) {
    const std::lock_guard lock(hungMutex);
    auto it = hungCounts().find(device);
    if (it != hungCounts().end() && --*it <= 0)
        hungCounts().erase(it);
}

bool contains(const QString& device) {
    const std::lock_guard lock(hungMutex);
    return hungCounts().contains(device);
}

} // namespace hung_devices

} // namespace hb362
