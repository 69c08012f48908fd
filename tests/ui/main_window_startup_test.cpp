// Start-up: the window load with and without "name.n", and the connect sequence that
// the start timer runs once.
#include "form_controls.h"
#include "protocol/protocol_texts.h"
#include "test_main.h"
#include "ui/detection_window.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {
// Windows built with these options leave the start timer stopped (checked later in
// withoutSettingsFile), so no connect sequence runs.
MainWindow::Options quiet() {
    return MainWindow::Options{.autoConnect = false};
}
} // namespace

// Each test slot makes its own work directory, writes any settings it needs, and then builds a
// window that loads them.
class MainWindowStartupTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutSettingsFile() {
        // With no settings written, every caption falls back to "预留 " followed by its index.
        test::TempWorkDir dir;
        MainWindow w(quiet());
        for (int i = 1; i <= 55; ++i)
            QCOMPARE(controls(w).captionLabel(i)->text(),
                     QStringLiteral("预留 ") + QString::number(i));
        // Without switches, the upload button and picture area stay hidden, and both flag boxes
        // are ticked but disabled, with flags 1.
        QVERIFY(controls(w).uploadButton()->isHidden());
        QVERIFY(controls(w).pictureArea()->isHidden());
        for (QCheckBox* box : {controls(w).serialFlagBox(), controls(w).keyboardFlagBox()}) {
            QCOMPARE(box->checkState(), Qt::Checked);
            QVERIFY(!box->isEnabled());
        }
        QCOMPARE(w.parameters().serialFlag(), 1);
        QCOMPARE(w.parameters().keyboardFlag(), 1);

        // State right after the load.
        QCOMPARE(controls(w).keyPicker()->SelectedKey(), 1);
        // After the load, the state is: key 1 selected, entry 0, rename index 0, page 1, and baud
        // rates 1200, 9600 and 1200.
        QCOMPARE(w.CurrentEntry(), 0);
        QCOMPARE(w.RenameIndex, 0);
        QCOMPARE(w.CurrentPage(), 1);
        QCOMPARE(w.parameters().BaudRates(1), QStringLiteral("1200"));
        QCOMPARE(w.parameters().BaudRates(2), QStringLiteral("9600"));
        QCOMPARE(w.parameters().BaudRates(3), QStringLiteral("1200"));
        QVERIFY(controls(w).selector(1)->isChecked());
        // The current page's selector is coloured green, and the others are not.
        QCOMPARE(controls(w).selector(1)->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(controls(w).selector(2)->palette().color(QPalette::Window) != QColor(0, 255, 0));
        QVERIFY(controls(w).tipLabel()->text().isEmpty());
        QVERIFY(controls(w).versionLabel()->text().isEmpty());
        QVERIFY(!controls(w).loadTimer()->isActive());
        // The key picker's 104 markers all start blank.
        for (int k = 1; k <= 104; ++k)
            QVERIFY(controls(w).keyPicker()->marker(k)->text().isEmpty());

        // The sample text shows while every code is still empty.
        for (int i = 1; i <= 55; ++i) {
            // While the codes are empty on all seven pages, every code box shows the sample bytes
            // instead.
            QCOMPARE(controls(w).codeBox(i)->text(), QStringLiteral("01 02 03 04 05 06 07 08"));
            for (int p = 1; p <= 7; ++p)
                QVERIFY(w.parameters().ProtocolCodes(i, p).isEmpty());
        }
    }

    void namesAndSwitchesFromSettings() {
        test::TempWorkDir dir;
        // A two-digit key such as name05 names entry 5. An empty value (name08) falls back to the
        // default caption. A value containing "=" is kept whole, so "a=b" survives. An entry with
        // no key (6) keeps its default.
        test::writeSettings({"name05=Scene", "name07=客厅 灯", "name08=", "name55=a=b",
                             "上传参数=1", "中控到VOD串口控件可调=1", "picture=1"});
        MainWindow w(quiet());
        QCOMPARE(controls(w).captionLabel(5)->text(), QStringLiteral("Scene"));
        QCOMPARE(controls(w).captionLabel(7)->text(), QStringLiteral("客厅 灯"));
        QCOMPARE(controls(w).captionLabel(8)->text(), QStringLiteral("预留 8"));
        QCOMPARE(controls(w).captionLabel(55)->text(), QStringLiteral("a=b"));
        QCOMPARE(controls(w).captionLabel(6)->text(), QStringLiteral("预留 6"));
        QVERIFY(!controls(w).uploadButton()->isHidden());
        QVERIFY(controls(w).serialFlagBox()->isEnabled());
        QVERIFY(controls(w).keyboardFlagBox()->isEnabled());
        QVERIFY(!controls(w).pictureArea()->isHidden());
        // The picture switch shows the area, but no image is loaded into it here.
        QVERIFY(controls(w).pictureArea()->pixmap().isNull());
    }

    // A switch is on for exactly "1" and nothing else.
    void switchNeedsExactlyOne_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1 blank") << "1 " << false;
        QTest::newRow("blank 1") << " 1" << false;
        QTest::newRow("01") << "01" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The same value is written to all three switches, so each row checks them together.
    void switchNeedsExactlyOne() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        test::TempWorkDir dir;
        test::writeSettings(
            {"上传参数=" + value, "中控到VOD串口控件可调=" + value, "picture=" + value});
        MainWindow w(quiet());
        QCOMPARE(!controls(w).uploadButton()->isHidden(), on);
        QCOMPARE(controls(w).serialFlagBox()->isEnabled(), on);
        QCOMPARE(controls(w).keyboardFlagBox()->isEnabled(), on);
        QCOMPARE(!controls(w).pictureArea()->isHidden(), on);
    }

    // The flag boxes show the flags and set them: 0 unticked, 1 ticked, 2 greyed.
    void flagBoxesFollowTheFlags() {
        // Only the flag-box switch is set, so the boxes are enabled and can be clicked.
        test::TempWorkDir dir;
        test::writeSettings({"中控到VOD串口控件可调=1"});
        MainWindow w(quiet());
        ParameterSet& set = w.parameters();
        // The setters return true on success. Setting a flag updates its box: 2 greyed, 0
        // unticked.
        QVERIFY(set.setSerialFlag(2));
        QVERIFY(set.setKeyboardFlag(0));
        QCOMPARE(controls(w).serialFlagBox()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(controls(w).keyboardFlagBox()->checkState(), Qt::Unchecked);
        QCOMPARE(set.keyboardFlag(), 0); // showing one flag left the other alone

        // A click unticks a greyed box and ticks an unticked one.
        QTest::mouseClick(controls(w).serialFlagBox(), Qt::LeftButton);
        QCOMPARE(set.serialFlag(), 0);
        QTest::mouseClick(controls(w).serialFlagBox(), Qt::LeftButton);
        QCOMPARE(set.serialFlag(), 1);
        QTest::mouseClick(controls(w).keyboardFlagBox(), Qt::LeftButton);
        QCOMPARE(set.keyboardFlag(), 1);
        QCOMPARE(set.serialFlag(), 1);
    }

    // The start tick runs the connect sequence once: with no port that opens, the
    // scan ends without an answer and the window says so.
    void startTickConnectsOnce() {
        test::TempWorkDir dir;
        // Port 1 points at a file that does not exist, so the port cannot open.
        QVERIFY(dir.setPort(1, dir.filePath(QStringLiteral("no-such-tty"))));
        // FakeDialogs records the message texts instead of showing them.
        test::FakeDialogs dialogs;
        // Default options start the timer with a 1 ms interval, which runs the sequence.
        MainWindow w;
        QVERIFY(controls(w).loadTimer()->isActive());
        QCOMPARE(controls(w).loadTimer()->interval(), 1);
        w.show();
        // Restarting the start timer while the sequence runs must not start another.
        bool restarted = false;
        // About 20 ms in, the detection window already existing shows the sequence is running;
        // restarting the timer then checks that no second run begins.
        QTimer::singleShot(20, &w, [&] {
            restarted = controls(w).detectionWindow() != nullptr;
            controls(w).loadTimer()->start(1);
        });
        // The test waits up to 10 s for the failure message, then 300 ms more to catch any second
        // message.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 10000);
        QTest::qWait(300);
        QVERIFY(restarted);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages[0].startsWith(QStringLiteral("连接失败！\n")));
        // After the failure, the title gains a not-connected suffix, page 1 stays green, and the
        // window is re-enabled.
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     未连接"));
        QCOMPARE(controls(w).selector(1)->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(w.isEnabled());
        QVERIFY(!controls(w).loadTimer()->isActive());
        DetectionWindow* detection = controls(w).detectionWindow();
        QVERIFY(detection);
        // The detection window is kept but hidden.
        QVERIFY(!detection->isVisible());
        QVERIFY(
            detection->log()->toPlainText().isEmpty()); // a port that does not open logs nothing
        // No codes were read, so the sample text still shows.
        QCOMPARE(controls(w).codeBox(1)->text(), QStringLiteral("01 02 03 04 05 06 07 08"));
    }
};

HB362_QTEST(MainWindowStartupTest)
#include "main_window_startup_test.moc"
