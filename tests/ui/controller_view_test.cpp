// What the controller asks of the main window: the transfer lock, messages, the
// lines for reported codes, the detection window and the end of the program.
#include "form_controls.h"
#include "params/blocks.h"
#include "protocol/detector.h"
#include "test_main.h"
#include "ui/detection_window.h"
#include "ui/key_picker.h"
#include "ui/main_window.h"
#include "ui/twips.h"
#include "window_fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {
// Every window in these tests is built with autoConnect off, so none starts connecting by itself.
// Fields not named in the designated initializer keep their defaults.
MainWindow::Options quiet() {
    return MainWindow::Options{.autoConnect = false};
}
} // namespace

class ControllerViewTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test gets its own TempWorkDir, and cleanup drops it, so settings written by one test
    // (such as 上传参数=1) cannot carry over into the next.
    void init() { dir_ = std::make_unique<test::TempWorkDir>(); }
    void cleanup() { dir_.reset(); }

    void lockDisablesEditingOnly() {
        // The setting is written before the window is built, so the window below starts from it.
        test::writeSettings({"中控到VOD串口控件可调=1"});
        MainWindow w(quiet());
        // The first, last and zero code boxes are included so the lock is checked at both ends of
        // the range and at index 0. Every widget here must be disabled by the lock and enabled
        // again by the unlock.
        const QList<QWidget*> locked{controls(w).codeBox(1),
                                     controls(w).codeBox(55),
                                     controls(w).codeBox(0),
                                     controls(w).renameBox(),
                                     controls(w).baudCombo(2),
                                     controls(w).baudCombo(3),
                                     controls(w).baudCombo(0),
                                     controls(w).connectButton(),
                                     controls(w).downloadButton(),
                                     controls(w).saveButton(),
                                     controls(w).loadButton(),
                                     controls(w).uploadButton(),
                                     controls(w).exitButton(),
                                     controls(w).keyPicker()->clearButton(),
                                     controls(w).keyPicker()->hideButton()};
        // Page selectors and the two flag boxes must stay enabled while the lock is on.
        const QList<QWidget*> untouched{controls(w).selector(1), controls(w).selector(7),
                                        controls(w).serialFlagBox(), controls(w).keyboardFlagBox()};

        w.SetControlsEnabled(false);
        for (QWidget* c : locked)
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        for (QWidget* c : untouched)
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // Besides the widgets, the lock also stops the controller's receive timer. The unlock must
        // start it again, as checked further down.
        QVERIFY(!w.controller().receiveTimerEnabled());
        // A page can still be chosen while a transfer waits.
        w.parameters().ProtocolCodes(1, 5) = QStringLiteral("05 ");
        QTest::mouseClick(controls(w).selector(5), Qt::LeftButton);
        QCOMPARE(controls(w).codeBox(1)->text(), QStringLiteral("05 "));

        w.SetControlsEnabled(true);
        for (QWidget* c : locked)
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(!controls(w).baudCombo(1)->isEnabled()); // Link485 is never editable
        QVERIFY(w.controller().receiveTimerEnabled());
    }

    // The lock shows the upload button when switched on and never hides it.
    void lockShowsUploadButton() {
        MainWindow w(quiet());
        // The upload button starts hidden, and enabling alone does not show it.
        QVERIFY(controls(w).uploadButton()->isHidden());
        w.SetControlsEnabled(true);
        QVERIFY(controls(w).uploadButton()->isHidden());
        // The setting is written after the window was built. The next unlock still shows the
        // button, so the setting is read at each SetControlsEnabled(true) call.
        test::writeSettings({"上传参数=1"});
        w.SetControlsEnabled(true);
        QVERIFY(!controls(w).uploadButton()->isHidden());
        // Switching the setting back to 0 and locking again leaves the button shown.
        test::writeSettings({"上传参数=0"});
        w.SetControlsEnabled(false);
        w.SetControlsEnabled(true);
        QVERIFY(!controls(w).uploadButton()->isHidden());
    }

    // A start timer still due when a transfer locks the window fires after it. The
    // timer is far from due, so it cannot fire (and connect) inside the lock's event
    // pumps however slow the machine is.
    void lockHoldsTheStartTimer() {
        MainWindow w(quiet());
        // 3600 * 1000 ms is one hour, far beyond the length of the test.
        controls(w).loadTimer()->start(3600 * 1000);
        w.SetControlsEnabled(false);
        // The lock stops the pending timer, and the unlock restarts it. The stop at the end keeps
        // it from firing after the test.
        QVERIFY(!controls(w).loadTimer()->isActive());
        w.SetControlsEnabled(true);
        QVERIFY(controls(w).loadTimer()->isActive());
        controls(w).loadTimer()->stop();
    }

    void messagesAndLines() {
        test::FakeDialogs dialogs;
        MainWindow w(quiet());
        w.showMessage(QStringLiteral("上传成功"));
        // UnsendableCode carries page, item and problem. {3, 12, NotHex} gives the message about
        // page 3, item 12 having non-hex characters, and {7, 55, TooLong} gives the one about the
        // 8-byte limit.
        w.showDownloadRefused(UnsendableCode{3, 12, CodeProblem::NotHex});
        w.showDownloadRefused(UnsendableCode{7, 55, CodeProblem::TooLong});
        // Each message goes through FakeDialogs in call order, and the ordinary message comes
        // first.
        QCOMPARE(dialogs.messages,
                 (QStringList{"上传成功",
                              "第3页“中控串口到VOD”第12项的码值含有非十六进制字符，无法下载。",
                              "第7页“红外发射”第55项的码值超过8个字节（16位十六进制数字），中控无法"
                              "保存，无法下载。"}));

        w.showVersion(QStringLiteral("V1.0"));
        // The version label puts a fixed caption in front of the text it is given.
        QCOMPARE(controls(w).versionLabel()->text(), QStringLiteral("HB362软件版本号： V1.0"));
        w.showWallPanelCode(QStringLiteral("0A 0B "));
        QCOMPARE(controls(w).wallPanelLabel()->text(), QStringLiteral("墙板收码：0A 0B "));
        // Outside text is never markup.
        w.showVersion(QStringLiteral("<b>x</b>"));
        // With plain-text format, "<b>x</b>" is shown as written rather than as bold.
        QCOMPARE(controls(w).versionLabel()->textFormat(), Qt::PlainText);

        w.setCaptionSuffix(QStringLiteral("     已连接"));
        // The suffix is appended to the fixed base title.
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     已连接"));
        w.setMainWindowEnabled(false);
        QVERIFY(!w.isEnabled());
        w.setMainWindowEnabled(true);
        w.showMainWindow();
        QVERIFY(w.isVisible());
    }

    void uploadedSetShowsPageOne() {
        MainWindow w(quiet());
        // Page 4 is selected and the key picker opened first, so showUploadedSet is shown
        // resetting both.
        w.onSelectorClicked(4);
        controls(w).keyPicker()->show();
        w.parameters().ProtocolCodes(1, 1) = QStringLiteral("F1 ");
        w.parameters().BaudRates(2) = QStringLiteral("19200");
        // Afterwards page 1 is current, only its selector is green (0, 255, 0), the picker is
        // hidden, and the boxes and baud combo are reloaded from parameters().
        w.showUploadedSet();
        QCOMPARE(w.CurrentPage(), 1);
        QVERIFY(controls(w).selector(1)->isChecked());
        QCOMPARE(controls(w).selector(1)->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(controls(w).selector(4)->palette().color(QPalette::Window) != QColor(0, 255, 0));
        QVERIFY(controls(w).keyPicker()->isHidden());
        QCOMPARE(controls(w).codeBox(1)->text(), QStringLiteral("F1 "));
        QCOMPARE(controls(w).baudCombo(2)->currentText(), QStringLiteral("19200"));
    }

    void detectionWindowShowsTheLog() {
        MainWindow w(quiet());
        Detector detector;
        w.showDetectionWindow(detector);
        DetectionWindow* d = controls(w).detectionWindow();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->objectName(), QStringLiteral("Form_自动连接"));
        QCOMPARE(d->windowTitle(), QStringLiteral("连接串口"));
        // tw converts twips to pixels. The window is 4650 by 4185 twips, and the log's rectangle
        // is also given in twips.
        QCOMPARE(d->size(), QSize(tw(4650), tw(4185)));
        QCOMPARE(d->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(d->log()->objectName(), QStringLiteral("Text显示"));
        QCOMPARE(d->log()->geometry(), twipsRect(360, 480, 3855, 3255));
        QVERIFY(!d->isModal());
        QVERIFY(d->checkTimer().isActive());
        QCOMPARE(d->checkTimer().interval(), 50);

        // Appended pieces are joined with no separator added. The "\r\n" ends up as a single "\n"
        // in the plain text.
        emit detector.logAppended(QStringLiteral("检测串口1  波特率=1200------"));
        emit detector.logAppended(QStringLiteral("无连接\r\n"));
        emit detector.logAppended(QStringLiteral("检测串口1  波特率=2400------"));
        QCOMPARE(
            d->log()->toPlainText(),
            QStringLiteral("检测串口1  波特率=1200------无连接\n检测串口1  波特率=2400------"));
        // After every append the cursor stays at the end, so the latest line stays visible.
        QVERIFY(d->log()->textCursor().atEnd());
        emit detector.logCleared();
        QVERIFY(d->log()->toPlainText().isEmpty());

        // Closed by the user before the scan: the scan is cancelled and never runs.
        d->close();
        // Closing before the 50 ms check tick marks the detector finished at once. After waiting
        // 100 ms the verdict is still None, so the scan never ran.
        QVERIFY(detector.finished());
        QTest::qWait(100);
        QVERIFY(detector.verdict().ConnectStatus == DetectionStatus::None);

        // The next detection replaces the window.
        QPointer<DetectionWindow> first = d;
        Detector second;
        w.showDetectionWindow(second);
        // The QPointer becomes null once the first window is deleted, so a second detection
        // replaces the window rather than adding one.
        QVERIFY(first.isNull());
        QVERIFY(controls(w).detectionWindow());
    }

    // The timer's tick runs the scan and then unloads the window.
    void detectionWindowScansAndUnloads() {
        // Port 1 is pointed at a file that does not exist in the temp folder, so the scan can only
        // end with NothingFound. QTRY_VERIFY polls until then.
        QVERIFY(dir_->setPort(1, dir_->filePath(QStringLiteral("no-such-tty"))));
        MainWindow w(quiet());
        Detector detector;
        w.showDetectionWindow(detector);
        QTRY_VERIFY(detector.finished());
        QVERIFY(detector.verdict().ConnectStatus == DetectionStatus::NothingFound);
        // Once the scan is done, the tick also hides the window.
        QTRY_VERIFY(!controls(w).detectionWindow()->isVisible());
    }

    void closingSendsTheReleaseAndEnds() {
        test::CountingEnd end;
        MainWindow w(quiet());
        w.show();
        QElapsedTimer clock;
        clock.start();
        // close() must accept. It also calls the end of the program once, which CountingEnd
        // records.
        QVERIFY(w.close());
        // Two release sends with their 100 ms waits, even on a closed port.
        QVERIFY(clock.elapsed() >= 200);
        QCOMPARE(end.count, 1);
    }

    void exitButtonCloses() {
        test::CountingEnd end;
        MainWindow w(quiet());
        w.show();
        // The exit button goes the same way as close: the window is hidden and the end is counted
        // once.
        QTest::mouseClick(controls(w).exitButton(), Qt::LeftButton);
        QCOMPARE(end.count, 1);
        QVERIFY(!w.isVisible());
    }

  private:
    // This is rebuilt by init for each test and released by cleanup.
    std::unique_ptr<test::TempWorkDir> dir_;
};

HB362_QTEST(ControllerViewTest)
#include "controller_view_test.moc"
