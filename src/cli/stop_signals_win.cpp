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
    const bool closing =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !closing)
        return FALSE;
    {
        const std::lock_guard lock(activeMutex);
        if (!active || caught)
            return FALSE; // the next one is not caught: an impatient Ctrl-C still ends it
        caught = true;
        QMetaObject::invokeMethod(active, "stopRequested", Qt::QueuedConnection,
                                  Q_ARG(int, closing ? kStopHangUp : kStopInterrupt));
    }
    // The system ends the process as soon as this returns from a close, a logoff or
    // a shutdown: it waits here while the program releases the controller and exits.
    if (closing)
        Sleep(INFINITE);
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
