// The port vanishes (the simulator hangs up) in the middle of an upload, of a
// download, and while the window is idle. Each time the window reports what the
// transfer came to once, unlocks, keeps the set as far as the transfer got, and a
// click on Command连接中控 finds the controller again once a new one is plugged in
// under the same port number.
#include "fault_support.h"
#include "form_controls.h"
#include "params/parameter_file.h"
#include "test_main.h"

using namespace hb362;
using hb362::test::controls;

namespace {

enum class Moment { Upload, Download, Idle };

} // namespace

Q_DECLARE_METATYPE(Moment)

class PortLostTest : public QObject {
    Q_OBJECT

  private slots:
    void hangUp_data() {
        QTest::addColumn<Moment>("moment");
        QTest::newRow("during an upload") << Moment::Upload;
        QTest::newRow("during a download") << Moment::Download;
        QTest::newRow("while idle") << Moment::Idle;
    }

    void hangUp() {
        QFETCH(Moment, moment);
        test::Session s;
        // Paced at the line rate, each block takes about 0.3 s: time to hang up inside it.
        QVERIFY(s.start({"--pace"}));
        QVERIFY(s.connect());
        const ParameterValues uploaded = s.set();
        const ParameterValues marked = test::markerSet();
        s.showSet(marked);

        test::EventGapProbe probe;
        switch (moment) {
        case Moment::Upload: {
            // Hang up once the program has asked for page 3 and the block is on its way.
            test::LogTrigger hangup(s.sim, "RX 88 ", 3, [&] { s.sim.command("hangup"); });
            s.clickUpload();
            QVERIFY(hangup.fired());
            QCOMPARE(s.dialogs.messages, QStringList{"上传失败"});
            // The system block and pages 1 and 2 came in; the rest is as it was.
            FAULTS_COMPARE_SETS(s.set(), test::partlyUploaded(marked, uploaded, true, {1, 2}));
            break;
        }
        case Moment::Download: {
            test::LogTrigger hangup(s.sim, "EV page 2 received", 1,
                                    [&] { s.sim.command("hangup"); });
            s.clickDownload();
            QVERIFY(hangup.fired());
            QCOMPARE(s.dialogs.messages, QStringList{"下载失败"});
            FAULTS_COMPARE_SETS(s.set(), marked);
            break;
        }
        case Moment::Idle:
            QVERIFY(s.sim.command("hangup"));
            QVERIFY(test::waitFor([&] { return !s.w().controller().mainPort().isOpen(); }, 3000));
            // Nothing to report until the installer does something.
            test::runEventsFor(300);
            QCOMPARE(s.dialogs.messages, QStringList{});
            FAULTS_COMPARE_SETS(s.set(), marked);
            break;
        }
        QVERIFY(!s.w().controller().mainPort().isOpen());
        QVERIFY(test::unlocked(s.w()));
        QVERIFY2(probe.longestGapMs() < test::kGapLimitMs,
                 qPrintable(QString::number(probe.longestGapMs())));

        // The controller comes back on another pseudo-terminal under the same number,
        // with a set of its own (the marked one), which the reconnect reads.
        const QString file = s.dir.filePath(QStringLiteral("back.HB362"));
        QVERIFY(WriteTextFile(file, composeParameterFile(marked)));
        test::SimProcess back;
        QVERIFY(back.start(test::Session::kSimDefaults + QStringList{"--load", file}));
        QVERIFY(s.dir.setPort(1, back.device()));
        s.showSet(uploaded);
        QVERIFY(s.connect());
        QVERIFY(s.w().controller().mainPort().isOpen());
        QCOMPARE(s.w().windowTitle(), QStringLiteral("HB362 电脑调试系统V1.0     已连接"));
        FAULTS_COMPARE_SETS(s.set(), marked);
        QCOMPARE(controls(s.w()).codeBox(1)->text(), marked.code(1, 1));
        QVERIFY(test::unlocked(s.w()));
    }
};

HB362_QTEST(PortLostTest)
#include "port_lost_test.moc"
