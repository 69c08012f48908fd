#include "commands.h"
#include "connect.h"
#include "console.h"
#include "exit_codes.h"
#include "stop_signals.h"

#include "params/parameter_set.h"
#include "protocol/controller.h"

#include <QEventLoop>

namespace hb362::cli {

int runMonitor(const Options& options) {
    ParameterSet set;
    ConsoleView view;
    view.setPrintReports(true);
    Controller controller(set, view);
    view.attach(controller);

    if (const int status = connectController(controller, options, true))
        return status;
    // Caught only from here on: Ctrl-C during a long scan simply ends the program.
    StopSignals stop;
    printMessage(QStringLiteral("listening; Ctrl-C ends"));

    int status = kExitDone;
    QEventLoop loop;
    QObject::connect(&stop, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    // The reader of a pipe has gone ("| head -n 2"): nobody listens any more.
    whenOutputCloses([&] {
        printMessage(QStringLiteral("standard output was closed; stopping"));
        loop.quit();
    });
    QObject::connect(&controller.mainPort(), &SerialLink::portLost, &loop, [&] {
        printMessage(QStringLiteral("the port went away"));
        status = kExitControllerFailed;
        loop.quit();
    });
    loop.exec();
    whenOutputCloses({});

    if (controller.mainPort().isOpen())
        controller.sendRelease();
    return status;
}

} // namespace hb362::cli
