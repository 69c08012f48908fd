// hb362-session-driver: one whole working session of the main window, driven through
// its real widgets on the offscreen platform against hb362-sim, for running under a
// memory checker (scripts/valgrind_session.sh). The start with its connect sequence
// and first upload, an upload, codes changed on every page, a download, a save, a
// load, a rename and the close. Message boxes and file dialogs are answered through
// the dialog seam. Prints one line per step; exits 0 when every step did what it
// should, 1 otherwise. Everything is torn down before main returns, so that whatever
// is still allocated at the end is a leak.
#include "events.h"
#include "form_controls.h"
#include "params/gbk_text.h"
#include "params/key_names.h"
#include "params/parameter_file.h"
#include "sim_process.h"
#include "temp_work_dir.h"
#include "ui/app_exit.h"
#include "ui/dialogs.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

using namespace hb362;
using hb362::test::controls;

namespace {

class Session {
  public:
    bool run() {
        if (!dir_.isValid() || !sim_.start({"--baud", "1200"}, 60000))
            return report("simulator started", false);
        setEndProgramHandler([this] { ++ends_; });
        QFile settings(dir_.filePath(QStringLiteral("name.n")));
        if (!settings.open(QIODevice::WriteOnly) ||
            settings.write(toGbk(QStringLiteral("上传参数=1\r\n")).value()) < 0)
            return report("settings file written", false);
        settings.close();
        dir_.setPort(1, sim_.device());

        bool ok = start();
        ok = ok && upload();
        ok = ok && changeEveryPage();
        ok = ok && download();
        ok = ok && saveAndLoad();
        ok = ok && renameEntry();
        ok = ok && closeWindow();
        window_.reset();
        setEndProgramHandler({});
        return report("simulator stopped", sim_.stop(10000)) && ok;
    }

  private:
    static bool report(const char* step, bool ok) {
        std::printf("%-40s %s\n", step, ok ? "ok" : "FAILED");
        std::fflush(stdout);
        return ok;
    }

    // The program's start: the load timer's connect sequence, whose version reply
    // starts the first upload.
    bool start() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        const bool done = test::waitFor([this] { return dialogs_.messages.size() >= 2; }, 120000);
        return report(
            "start, connect, first upload",
            done &&
                dialogs_.messages ==
                    QStringList{"连接成功！   HB362当前Vod串口波特率：1200", "上传成功"} &&
                controls(*window_).codeBox(1)->isEnabled());
    }

    bool upload() {
        dialogs_.messages.clear();
        QTest::mouseClick(controls(*window_).uploadButton(), Qt::LeftButton);
        return report("upload", dialogs_.messages == QStringList{"上传成功"});
    }

    // Page 4 takes its codes from the key picker, the others are typed.
    bool changeEveryPage() {
        MainWindow& w = *window_;
        for (int page = 1; page <= kPages; ++page) {
            QTest::mouseClick(controls(w).selector(page), Qt::LeftButton);
            QLineEdit* box = controls(w).codeBox(page * 7);
            QTest::mouseClick(box, Qt::LeftButton);
            if (page == 4) {
                QTest::mouseClick(controls(w).keyPicker()->marker(30), Qt::LeftButton);
                if (w.parameters().ProtocolCodes(28, 4) != keyCode(30))
                    return report("codes changed on every page", false);
                continue;
            }
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("a1 b2 c%1").arg(page));
            if (w.parameters().ProtocolCodes(page * 7, page) !=
                QStringLiteral("A1 B2 C%1").arg(page))
                return report("codes changed on every page", false);
        }
        QTest::mouseClick(controls(w).selector(1), Qt::LeftButton);
        return report("codes changed on every page", true);
    }

    bool download() {
        dialogs_.messages.clear();
        QTest::mouseClick(controls(*window_).downloadButton(), Qt::LeftButton);
        return report("download", dialogs_.messages == QStringList{"下载成功！"});
    }

    bool saveAndLoad() {
        MainWindow& w = *window_;
        dialogs_.messages.clear();
        const ParameterValues saved = w.parameters().values();
        dialogs_.saveAnswer = dir_.filePath(QStringLiteral("session"));
        QTest::mouseClick(controls(w).saveButton(), Qt::LeftButton);
        const bool written = QFile::exists(dir_.filePath(QStringLiteral("session.HB362")));
        report("save", written && dialogs_.messages.isEmpty());

        w.parameters().assign(ParameterValues());
        dialogs_.openAnswer = dir_.filePath(QStringLiteral("session.HB362"));
        QTest::mouseClick(controls(w).loadButton(), Qt::LeftButton);
        return report("load",
                      written && dialogs_.messages.isEmpty() && w.parameters().values() == saved);
    }

    // Through the caption's menu and the rename box's menu, as the installer does.
    bool renameEntry() {
        MainWindow& w = *window_;
        auto choose = [](QMenu* menu) {
            QAction* action = menu->actions().constFirst();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        };
        QTest::mousePress(controls(w).captionLabel(30), Qt::RightButton);
        choose(controls(w).captionMenu());
        controls(w).renameBox()->selectAll();
        QTest::keyClicks(controls(w).renameBox(), QStringLiteral("hall"));
        QTest::mousePress(controls(w).renameBox(), Qt::RightButton);
        choose(controls(w).renameMenu());
        QFile settings(dir_.filePath(QStringLiteral("name.n")));
        const bool stored = settings.open(QIODevice::ReadOnly) &&
                            settings.readAll().contains("\r\nname30=hall\r\n");
        return report("rename", controls(w).captionLabel(30)->text() == u"hall" && stored);
    }

    // The close sends the release twice and ends the program (here: counts).
    bool closeWindow() {
        const int mark = sim_.mark();
        window_->close();
        const bool released =
            sim_.waitForLog(QStringLiteral("RX F5 04 "), 10000, mark) >= 0 &&
            test::waitFor([&] { return sim_.countLog("RX F5 04 ", mark) == 2; }, 10000);
        return report("close", ends_ == 1 && released);
    }

    test::TempWorkDir dir_;
    test::SimProcess sim_;
    test::FakeDialogs dialogs_; // installed for the session's lifetime
    std::unique_ptr<MainWindow> window_;
    int ends_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool ok = Session().run();
    return ok ? 0 : 1;
}
