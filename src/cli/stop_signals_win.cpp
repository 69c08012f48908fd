#include "stop_signals.h"

#include <QMetaObject>
#include <mutex>
#include <windows.h>

namespace hb362::cli {

namespace {

std::mutex activeMutex;
StopSignals* active = nullptr;
bool caught = false;

// Runs on a thread the system starts for the event; the queued call is safe from there.
BOOL WINAPI onConsoleControl(DWORD event) {
    // Closing the console window, logging off and shutting down end the process as usual.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    const std::lock_guard lock(activeMutex);
    if (!active || caught)
        return FALSE; // the next one is not caught: an impatient Ctrl-C still ends it
    caught = true;
    QMetaObject::invokeMethod(active, &StopSignals::stopRequested, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

StopSignals::StopSignals() {
    {
        const std::lock_guard lock(activeMutex);
        active = this;
        caught = false;
    }
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    const std::lock_guard lock(activeMutex);
    active = nullptr;
}

} // namespace hb362::cli
