/*
 * Sets the exit status for the signal before closing the window, so the close ends the program
 * with it; the window owns StopSignals.
 */
#include "stop_requests.h"

#include "cli/stop_signals.h"
#include "ui/app_exit.h"
#include "ui/main_window.h"

namespace hb362 {

void endOnStopRequests(MainWindow& window) {
    auto* stop = new cli::StopSignals();
    stop->setParent(&window);
    QObject::connect(stop, &cli::StopSignals::stopRequested, &window, [&window](int request) {
        setEndStatus(cli::stopExitStatus(request));
        window.close();
    });
}

} // namespace hb362
