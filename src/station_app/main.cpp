#include "app/start_options.h"
#include "cli/stop_signals.h"
#include "locale/toolkit_texts.h"
#include "station_ui/station_options.h"
#include "station_ui/station_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("hb362"));
    QCoreApplication::setApplicationName(QStringLiteral("hb362-station"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const hb362::station::StationStart start = hb362::station::parseStationArguments(arguments);
    if (!start.error.isEmpty()) {
        std::fprintf(stderr,
                     "hb362-station: %s\nUsage: hb362-station [--version] [FILE] [--start] "
                     "[--log FILE.csv]\n",
                     start.error.toUtf8().constData());
        return 2;
    }
    if (start.version) {
        std::printf("hb362-station %s\n", HB362_VERSION);
        return 0;
    }
    // As the main window: a menu start works in the user's own folder, where name.n is.
    if (start.userFolder) {
        if (const QString folder = hb362::userWorkFolder(); !folder.isEmpty())
            QDir::setCurrent(folder);
    }
    hb362::installChineseToolkitTexts(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/hb362/icon.png")));
    hb362::station::StationWindow::Options options;
    options.templateFile = start.templateFile;
    options.start = start.start;
    options.logFile = start.logFile;
    hb362::station::StationWindow window(options);
    // A logout, a kill or Ctrl-C in the terminal that started it: every port is
    // released as on closing the window, then the program ends with 128 plus the
    // signal's number.
    int stopStatus = 0;
    hb362::cli::StopSignals stop;
    QObject::connect(&stop, &hb362::cli::StopSignals::stopRequested, &window, [&](int request) {
        stopStatus = hb362::cli::stopExitStatus(request);
        window.stopAndClose();
    });
    window.show();
    const int status = app.exec();
    return stopStatus != 0 ? stopStatus : status;
}
