// Closing the window in the middle of an upload ends the program right there: the
// release goes out twice and no message box follows. The window runs in a child
// process, since the real ending ends the process.
#include "sim_process.h"
#include "temp_work_dir.h"
#include "ui/app_exit.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hb362;

namespace {

// Any message box in the child is a failure: it exits with a code of its own.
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

void closeDuringUpload() {
    test::SimProcess sim;
    // Paced at the line rate, the upload lasts over two seconds.
    if (!sim.start({"--pace"}))
        _exit(2);
    test::TempWorkDir dir;
    dir.setPort(1, sim.device());
    NoMessages dialogs;
    setDialogs(&dialogs);
    // The real ending is std::_Exit; here it first checks what reached the controller.
    setEndProgramHandler([&] {
        const int first = sim.waitForLog("RX F5 04 ");
        const bool twice = first >= 0 && sim.waitForLog("RX F5 04 ", 3000, first + 1) >= 0;
        const bool uploading = sim.countLog("RX F5 09 ") == 1;
        _exit(twice && uploading ? 0 : 6);
    });
    MainWindow w(MainWindow::Options{.autoConnect = false});
    w.show();
    w.controller().mainPort().setPortTable(dir.portTable());
    w.controller().mainPort().OpenPort(1, LineSettings{19200});
    if (!w.controller().mainPort().isOpen())
        _exit(4);
    QTimer::singleShot(400, &w, [&] { w.close(); });
    w.controller().ReadAllFromController();
    _exit(5); // the upload came back: the close did not end the program
}

} // namespace

TEST(CloseDuringUpload, EndsAtOnceWithTheReleaseAndNoMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(closeDuringUpload(), ::testing::ExitedWithCode(0), "");
}
