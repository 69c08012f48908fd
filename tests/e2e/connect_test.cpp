// The connect sequence of the whole window against simulated controllers, some of
// which do not answer, on pseudo-terminals mapped to port numbers in "name.n".
#include "form_controls.h"
#include "sim_process.h"
#include "test_main.h"
#include "ui/detection_window.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {

// Builds the detection log expected for one port: a line per rate in order, each ending "无连接"
// except the line for a rate equal to the last one, which ends with last. For port 3, rates 1200
// to 9600 and last "已连接", it gives four lines and only the 9600 line says "已连接".
QString logLines(int port, const QStringList& rates, const QString& last) {
    QString text;
    for (const QString& rate : rates)
        text += QStringLiteral("检测串口%1  波特率=%2------%3\n")
                    .arg(port)
                    .arg(rate, rate == rates.back() ? last : QStringLiteral("无连接"));
    return text;
}

// The seven rates the scan tries on each port; a port that never answers logs all seven lines.
const QStringList kAllRates{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};

} // namespace

class ConnectTest : public QObject {
    Q_OBJECT

    // Runs the connect sequence as the button does and waits for its end.
    void connect(MainWindow& w) {
        // The sequence counts as ended once any message box has been shown, so every test reads
        // its outcome from the first message.
        QTest::mouseClick(controls(w).connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_->messages.isEmpty(), 60000);
    }

    std::unique_ptr<test::TempWorkDir> dir_;
    std::unique_ptr<test::FakeDialogs> dialogs_;

  private slots:
    // Each test function gets a fresh working folder with its own port table and a fresh recorder
    // of messages.
    void init() {
        dir_ = std::make_unique<test::TempWorkDir>();
        dialogs_ = std::make_unique<test::FakeDialogs>();
    }
    void cleanup() {
        dialogs_.reset();
        dir_.reset();
    }

    void findsTheControllerBehindSilentPorts() {
        // Ports 1 and 2 never answer, so the scan must run through all seven rates on each before
        // it finds the controller on port 3 at 9600.
        test::SimProcess silent1, silent2, sim;
        QVERIFY(silent1.start({"--silent"}));
        QVERIFY(silent2.start({"--silent"}));
        QVERIFY(sim.start());
        QVERIFY(dir_->setPort(1, silent1.device()));
        QVERIFY(dir_->setPort(2, silent2.device()));
        QVERIFY(dir_->setPort(3, sim.device()));
        // The version request must follow the closing of the message box.
        int markAtMessage = -1;
        // Marks the simulator's log at the first message only; a version request logged at or
        // after this mark came after the message box.
        dialogs_->onMessage = [&](const QString&) {
            if (markAtMessage < 0)
                markAtMessage = sim.mark();
        };

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        connect(w);
        QCOMPARE(dialogs_->messages.value(0),
                 QStringLiteral("连接成功！   HB362当前Vod串口波特率：9600"));
        QCOMPARE(controls(w).detectionWindow()->log()->toPlainText(),
                 logLines(1, kAllRates, "无连接") + logLines(2, kAllRates, "无连接") +
                     logLines(3, {"1200", "2400", "4800", "9600"}, "已连接"));
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     已连接"));
        QVERIFY(w.controller().mainPort().isOpen());
        QCOMPARE(w.controller().mainPort().portNumber(), 3);
        // The window keeps the port open at 19200, while the message reports 9600 as the
        // controller's rate.
        QCOMPARE(w.controller().mainPort().settings().text(), QStringLiteral("19200,n,8,2"));
        QVERIFY(markAtMessage >= 0);
        QVERIFY(sim.waitForLog("RX F5 BB ", 3000) >= markAtMessage);
        // The version request goes only to the port where the controller answered.
        QCOMPARE(silent1.countLog("RX F5 BB "), 0);
        QVERIFY(w.isEnabled());
    }

    void noPortsAtAll() {
        // Port 1 is mapped to a path that does not exist, so the scan finds no port, writes no log
        // line and explains this in the message's second line.
        QVERIFY(dir_->setPort(1, dir_->filePath("no-such-device")));
        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        connect(w);
        // What the scan saw comes as a second line, with what to do about it.
        QCOMPARE(
            dialogs_->messages,
            QStringList{"连接失败！\n没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装。"});
        QCOMPARE(controls(w).detectionWindow()->log()->toPlainText(), QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     未连接"));
        QVERIFY(!w.controller().mainPort().isOpen());
        QVERIFY(w.isEnabled());
        // The code boxes keep their starting text when nothing was connected.
        QCOMPARE(controls(w).codeBox(1)->text(), QStringLiteral("01 02 03 04 05 06 07 08"));
    }

    void onlyAFirstByte66Counts_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("found");
        // With --noise the answer begins 06 66 and is rejected; with --probe-extra the answer 66
        // 01 02 is accepted, because only its first byte is checked.
        QTest::newRow("06 66") << QStringList{"--noise"} << false;
        QTest::newRow("66 01 02") << QStringList{"--probe-extra", "01 02"} << true;
    }
    void onlyAFirstByte66Counts() {
        QFETCH(QStringList, options);
        QFETCH(bool, found);
        test::SimProcess sim;
        QVERIFY(sim.start(options));
        QVERIFY(dir_->setPort(1, sim.device()));
        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        connect(w);
        QCOMPARE(dialogs_->messages.value(0),
                 found ? QStringLiteral("连接成功！   HB362当前Vod串口波特率：9600")
                       : QStringLiteral("连接失败！\n找到1个串口，但中控都没有应答：请检查串口线"
                                        "的接线和中控的电源。"));
    }

    void reconnectWithTheControllerGone() {
        test::SimProcess sim;
        QVERIFY(sim.start());
        QVERIFY(dir_->setPort(1, sim.device()));
        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        connect(w);
        // The first connect also starts an upload; waiting for "上传成功" keeps that upload from
        // overlapping the stop and the second connect.
        QTRY_VERIFY_WITH_TIMEOUT(dialogs_->messages.contains("上传成功"), 15000);
        // With the simulator gone, the second connect must fail, close the port and show exactly
        // one message.
        QVERIFY(sim.stop());
        dialogs_->messages.clear();
        connect(w);
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY(dialogs_->messages[0].startsWith("连接失败！\n"));
        QCOMPARE(w.windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     未连接"));
        QVERIFY(!w.controller().mainPort().isOpen());
    }

    void closingTheDetectionWindowEndsTheWait() {
        test::SimProcess silent;
        QVERIFY(silent.start({"--silent"}));
        QVERIFY(dir_->setPort(1, silent.device()));
        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        // The detection window is closed after 500 ms, while the silent port is still being
        // probed.
        QTimer::singleShot(500, [&] { controls(w).detectionWindow()->close(); });
        connect(w);
        // A scan cut short this way gives a bare failure message with no second line.
        QCOMPARE(dialogs_->messages, QStringList{"连接失败！"});
        QVERIFY(w.isEnabled());
        // Fewer than seven log lines shows that the scan stopped before trying every rate on port
        // 1.
        QVERIFY(controls(w).detectionWindow()->log()->toPlainText().count("\n") < 7);
    }
};

HB362_QTEST(ConnectTest)
#include "connect_test.moc"
