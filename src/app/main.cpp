#include "locale/toolkit_texts.h"
#include "start_options.h"
#include "stop_requests.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const hb362::StartOptions start = hb362::parseStartOptions(arguments);
    if (!start.error.isEmpty()) {
        std::fprintf(stderr, "hb362: %s\nUsage: hb362 [--version] [FILE.HB362]\n",
                     start.error.toUtf8().constData());
        return 2;
    }
    if (start.version) {
        std::printf("hb362 %s\n", HB362_VERSION);
        return 0;
    }
    // A menu entry or a double-click would otherwise leave the program in a folder of
    // the system's: name.n and the file dialogs belong in the user's own folder.
    if (start.userFolder) {
        if (const QString folder = hb362::userWorkFolder(); !folder.isEmpty())
            QDir::setCurrent(folder);
    }
    hb362::installChineseToolkitTexts(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/hb362/icon.png")));
    hb362::MainWindow::Options options;
    options.startFile = start.file;
    hb362::MainWindow window(options);
    hb362::endOnStopRequests(window);
    window.show();
    return app.exec();
}
