// The window program as a signal test shoots it: a window on the working folder's
// port 1, connected at 19200 without a scan, which starts an upload at once. It ends
// only through the program's own ending; any message box ends it with status 3, an
// upload that comes back with status 5.
#include "params/settings_file.h"
#include "serial/line_settings.h"
#include "stop_requests.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTimer>
#include <unistd.h>

using namespace hb362;

namespace {

class NoMessages : public Dialogs {
  public:
    void message(QWidget*, const QString&) override { _exit(3); }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    NoMessages dialogs;
    setDialogs(&dialogs);
    MainWindow w(MainWindow::Options{.autoConnect = false});
    endOnStopRequests(w);
    w.show();
    w.controller().mainPort().setPortTable(readAllSettings(kSettingsFile));
    w.controller().mainPort().OpenPort(1, LineSettings{19200});
    if (!w.controller().mainPort().isOpen())
        return 4;
    QTimer::singleShot(0, &w, [&] {
        w.controller().ReadAllFromController();
        _exit(5);
    });
    return app.exec();
}
