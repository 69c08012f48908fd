// The whole window against the simulated controller on a pseudo-terminal: the start
// tick's connect sequence, the first upload that the version reply starts, an
// infrared code routed into the chosen box, and the release on close.
#include "form_controls.h"
#include "sim_process.h"
#include "test_main.h"
#include "ui/detection_window.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

class WindowWithSimulatorTest : public QObject {
    Q_OBJECT

  private slots:
    // The stages run in this order because each one relies on the window state the previous stage
    // left behind: connected and unlocked before infrared, and loaded before close.
    void connectUploadInfraredAndClose() {
        test::SimProcess sim;
        // With the simulator answering probes only at 4800, the detection log expected below shows
        // 1200 and 2400 unanswered before 4800 connects.
        QVERIFY(sim.start({"--baud", "4800"}));
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, sim.device()));
        test::FakeDialogs dialogs;
        // Its count is checked to be exactly 1 after close.
        test::CountingEnd end;

        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Two messages are expected: the connect result, then the upload that the version reply
        // starts. The long timeout covers the probes at the lower rates.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, 15000);
        QCOMPARE(dialogs.messages,
                 (QStringList{"连接成功！   HB362当前Vod串口波特率：4800", "上传成功"}));
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     已连接"));
        QCOMPARE(controls(w).detectionWindow()->log()->toPlainText(),
                 QStringLiteral("检测串口1  波特率=1200------无连接\n"
                                "检测串口1  波特率=2400------无连接\n"
                                "检测串口1  波特率=4800------已连接\n"));
        QCOMPARE(controls(w).versionLabel()->text(), QStringLiteral("HB362软件版本号： V1.0"));
        // Page 1 shows the controller's codes now, and the window is unlocked.
        QCOMPARE(controls(w).codeBox(1)->text(), w.parameters().ProtocolCodes(1, 1));
        // Differing from this literal shows the box holds uploaded codes rather than that text.
        QVERIFY(controls(w).codeBox(1)->text() != QStringLiteral("01 02 03 04 05 06 07 08"));
        QVERIFY(controls(w).codeBox(1)->isEnabled());
        QVERIFY(w.controller().receiveTimerEnabled());

        // Choosing page 7 and then clicking box 12 makes that box the target, so the infrared code
        // lands in ProtocolCodes(12, 7).
        w.onSelectorClicked(7);
        QTest::mouseClick(controls(w).codeBox(12), Qt::LeftButton);
        QVERIFY(sim.command(QStringLiteral("ir 01 FE 12 ED")));
        QTRY_COMPARE(controls(w).codeBox(12)->text(), QStringLiteral("01 FE 12 ED "));
        QCOMPARE(w.parameters().ProtocolCodes(12, 7), QStringLiteral("01 FE 12 ED "));
        QCOMPARE(controls(w).infraredLabel()->text(), QStringLiteral("红外收码：01 FE 12 ED "));

        // The mark limits the log checks below to lines written after close.
        const int mark = sim.mark();
        w.close();
        QCOMPARE(end.count, 1);
        QVERIFY(sim.waitForLog(QStringLiteral("RX F5 04 "), 3000, mark) >= 0);
        QTRY_COMPARE(sim.countLog(QStringLiteral("RX F5 04 "), mark), 2);
    }
};

HB362_QTEST(WindowWithSimulatorTest)
#include "window_with_simulator_test.moc"
