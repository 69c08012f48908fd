#include "commands.h"
#include "connect.h"
#include "controller_session.h"
#include "exit_codes.h"
#include "output.h"

#include "params/parameter_set.h"
#include "protocol/controller.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace hb362::cli {

int runMonitor(const Options& options) {
    ControllerSession session(true);
    Controller& controller = session.controller();
    // Until it listens, a request to stop interrupts the connection as any transfer.
    if (const int status = session.connect(options, true))
        return status;
    printMessage(QCoreApplication::translate("hb362-cli", "listening; Ctrl-C ends"));

    int status = kExitDone;
    QEventLoop loop;
    // Listening is what it was asked to do: stopping it is its ordinary end.
    session.onStop([&loop](int) { loop.quit(); });
    // The reader of a pipe has gone ("| head -n 2"): nobody listens any more.
    whenOutputCloses([&] {
        printMessage(
            QCoreApplication::translate("hb362-cli", "standard output was closed; stopping"));
        loop.quit();
    });
    QObject::connect(&controller.mainPort(), &SerialLink::portLost, &loop, [&] {
        printMessage(QCoreApplication::translate("hb362-cli", "the port went away"));
        status = kExitControllerFailed;
        loop.quit();
    });
    loop.exec();
    whenOutputCloses({});

    session.release();
    return status;
}

} // namespace hb362::cli
