// Answers that come wrong: one byte every 25 ms, after the deadline, behind noise,
// or as blocks of 495, 497 and 2000 bytes. Each transfer ends with its one message,
// the window unlocks, the set is exactly what the transfer may leave, and once the
// controller behaves again the next upload works.
#include "fault_support.h"
#include "form_controls.h"
#include "params/parameter_file.h"
#include "test_main.h"

using namespace hb362;
using hb362::test::controls;

namespace {

enum class Transfer { Upload, Download };

// What the set holds after the failed transfer.
enum class Left { Untouched, SystemAndPages1And2 };

// Bytes the simulator has written to the program so far.
qsizetype sentBytes(const test::SimProcess& sim) {
    qsizetype n = 0;
    for (const QString& line : sim.log())
        if (line.startsWith(QStringLiteral("TX ")))
            n += (line.size() - 3) / 3;
    return n;
}

// Waits until the simulator has sent nothing for quietMs and everything it sent has
// been dispatched, so late bytes cannot mix with the next transfer.
bool settle(test::Session& s, int quietMs) {
    for (int round = 0; round < 20; ++round) {
        const qsizetype before = sentBytes(s.sim);
        test::runEventsFor(quietMs);
        if (sentBytes(s.sim) == before && s.w().controller().buffers().MessageBuffer().isEmpty())
            return true;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Transfer)
Q_DECLARE_METATYPE(Left)

class BadAnswersTest : public QObject {
    Q_OBJECT

  private slots:
    void badAnswer_data() {
        QTest::addColumn<QString>("fault");   // simulator command before the transfer
        QTest::addColumn<QString>("instead"); // command sent once the request is in, or ""
        QTest::addColumn<Transfer>("transfer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Left>("left");
        QTest::addColumn<int>("quietMs"); // how long late answers may still take

        // 496 bytes at 25 ms a byte take 12 s: the 1000 rounds are long over.
        QTest::newRow("trickle, upload")
            << "trickle 25"
            << "" << Transfer::Upload << "上传失败" << Left::Untouched << 300;
        // One-byte answers come whole however slowly the bytes go.
        QTest::newRow("trickle, download")
            << "trickle 25"
            << "" << Transfer::Download << "下载成功！" << Left::Untouched << 300;
        QTest::newRow("after the deadline, upload")
            << "delay 2000"
            << "" << Transfer::Upload << "上传失败" << Left::Untouched << 1000;
        QTest::newRow("after the 100 ms, download")
            << "delay 150"
            << "" << Transfer::Download << "下载失败" << Left::Untouched << 500;
        QTest::newRow("noise first, upload")
            << "noise"
            << "" << Transfer::Upload << "上传失败" << Left::Untouched << 300;
        QTest::newRow("noise first, download")
            << "noise"
            << "" << Transfer::Download << "下载失败" << Left::Untouched << 300;
        QTest::newRow("page 3 of 495 bytes")
            << "short-block 3"
            << "" << Transfer::Upload << "上传失败" << Left::SystemAndPages1And2 << 300;
        QTest::newRow("page 3 of 497 bytes")
            << "long-block 3"
            << "" << Transfer::Upload << "上传失败" << Left::SystemAndPages1And2 << 300;
        QTest::newRow("system block of 2000 bytes")
            << "silent"
            << "burst 2000" << Transfer::Upload << "上传失败" << Left::Untouched << 300;
    }

    void badAnswer() {
        QFETCH(QString, fault);
        QFETCH(QString, instead);
        QFETCH(Transfer, transfer);
        QFETCH(QString, message);
        QFETCH(Left, left);
        QFETCH(int, quietMs);
        test::Session s;
        QVERIFY(s.start());
        QVERIFY(s.connect());
        const ParameterValues uploaded = s.set();
        const ParameterValues marked = test::markerSet();
        s.showSet(marked);

        QVERIFY(s.sim.command(fault));
        test::EventGapProbe probe;
        std::unique_ptr<test::LogTrigger> trigger;
        if (!instead.isEmpty())
            trigger = std::make_unique<test::LogTrigger>(s.sim, "RX F5 09 ", 1,
                                                         [&] { s.sim.command(instead); });
        if (transfer == Transfer::Upload)
            s.clickUpload();
        else
            s.clickDownload();

        QCOMPARE(s.dialogs.messages, QStringList{message});
        QVERIFY(test::unlocked(s.w()));
        FAULTS_COMPARE_SETS(s.set(), left == Left::Untouched
                                         ? marked
                                         : test::partlyUploaded(marked, uploaded, true, {1, 2}));
        // The code boxes show what they showed before.
        QCOMPARE(controls(s.w()).codeBox(3)->text(), marked.code(3, 1));
        if (message == u"下载成功！") {
            // The controller holds the whole set now.
            const QString saved = s.dir.filePath(QStringLiteral("controller.HB362"));
            QVERIFY(s.sim.command(QStringLiteral("save ") + saved));
            ParameterValues held;
            QCOMPARE(readParameterFileAt(saved, held), LoadStatus::Ok);
            FAULTS_COMPARE_SETS(held, marked);
        }

        // Late bytes come in and are dispatched as no message; nothing else is shown.
        QVERIFY(s.sim.command("normal"));
        QVERIFY(settle(s, quietMs));
        QVERIFY2(probe.longestGapMs() < test::kGapLimitMs,
                 qPrintable(QString::number(probe.longestGapMs())));
        QCOMPARE(s.dialogs.messages, QStringList{message});
        if (!instead.isEmpty())
            QVERIFY(trigger->fired());

        s.dialogs.messages.clear();
        s.showSet(marked);
        s.clickUpload();
        QCOMPARE(s.dialogs.messages, QStringList{"上传成功"});
        FAULTS_COMPARE_SETS(s.set(), message == u"下载成功！" ? marked : uploaded);
    }
};

HB362_QTEST(BadAnswersTest)
#include "bad_answers_test.moc"
