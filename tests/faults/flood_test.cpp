// A flood of 1 MiB of random bytes on the main port, while the window is idle and
// while a transfer waits for its answer. The window keeps handling events (no gap
// of 100 ms), stores nothing it was not asked to, and the next upload works.
#include "fault_support.h"
#include "form_controls.h"
#include "test_main.h"

#include <QLabel>

using namespace hb362;
using hb362::test::controls;

namespace {

constexpr int kFloodBytes = 1024 * 1024;
// Its bytes begin BD 69 ..., which is neither a message of the controller nor an
// acknowledgement, so nothing may come of them unless a prefix goes first.
const QString kFlood = QStringLiteral("flood %1 362").arg(kFloodBytes);

enum class During { Idle, Upload, Download };

// Bytes the simulator has written to the program since log line `from`.
qsizetype sentBytes(const test::SimProcess& sim, int from) {
    qsizetype n = 0;
    const QStringList log = sim.log();
    for (int i = from; i < log.size(); ++i)
        if (log[i].startsWith(QStringLiteral("TX ")))
            n += (log[i].size() - 3) / 3;
    return n;
}

// A label that shows what the controller sent holds its prefix and at most the
// first few thousand characters of it.
void verifyCutLabel(const QLabel* label, const QString& prefix) {
    QVERIFY2(label->text().startsWith(prefix), qPrintable(label->text().left(40)));
    QVERIFY(label->text().size() <= prefix.size() + 3001);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
}

} // namespace

Q_DECLARE_METATYPE(During)

class FloodTest : public QObject {
    Q_OBJECT

  private slots:
    void flood_data() {
        QTest::addColumn<During>("during");
        QTest::addColumn<QString>("prefix");       // bytes sent just before the flood
        QTest::addColumn<QStringList>("messages"); // what the window reports
        QTest::newRow("idle") << During::Idle << QString() << QStringList{};
        QTest::newRow("upload waiting for the system block")
            << During::Upload << QString() << QStringList{"上传失败"};
        QTest::newRow("download waiting for its 08")
            << During::Download << QString() << QStringList{"下载失败"};
        // Noise behind the start of a message makes one huge message.
        QTest::newRow("idle, behind F5 77") << During::Idle << "F5 77" << QStringList{};
        QTest::newRow("idle, behind F5 88") << During::Idle << "F5 88" << QStringList{};
        QTest::newRow("idle, behind F5 BB") << During::Idle << "F5 BB" << QStringList{"上传成功"};
    }

    void flood() {
        QFETCH(During, during);
        QFETCH(QString, prefix);
        QFETCH(QStringList, messages);
        test::Session s;
        QVERIFY(s.start());
        QVERIFY(s.connect());
        const ParameterValues uploaded = s.set();
        const ParameterValues marked = test::markerSet();
        s.showSet(marked);
        const QString infrared = controls(s.w()).infraredLabel()->text();
        const QString wallPanel = controls(s.w()).wallPanelLabel()->text();
        const QString version = controls(s.w()).versionLabel()->text();
        const ReceiveBuffers& buffers = s.w().controller().buffers();

        test::EventGapProbe probe;
        const int mark = s.sim.mark();
        if (during == During::Idle) {
            if (!prefix.isEmpty())
                QVERIFY(s.sim.command(QStringLiteral("raw ") + prefix));
            QVERIFY(s.sim.command(kFlood));
        } else {
            // The controller stays silent; the flood comes instead of the answer.
            QVERIFY(s.sim.command("silent"));
            test::LogTrigger flood(s.sim, during == During::Upload ? "RX F5 09 " : "RX F5 08 ", 1,
                                   [&] { s.sim.command(kFlood); });
            if (during == During::Upload)
                s.clickUpload();
            else
                s.clickDownload();
            QVERIFY(flood.fired());
            // The transfer gives up before the flood is over.
            QCOMPARE(s.dialogs.messages, messages);
            QVERIFY(test::unlocked(s.w()));
        }
        const qsizetype total = kFloodBytes + prefix.split(u' ', Qt::SkipEmptyParts).size();
        QVERIFY(test::waitFor([&] { return sentBytes(s.sim, mark) >= total; }, 30000));
        // What the terminal still held is read at once; 30 ms later it is dispatched
        // as one message.
        test::runEventsFor(200);
        QVERIFY(test::waitFor([&] { return buffers.MessageBuffer().isEmpty(); }, 5000));
        QVERIFY(test::waitFor([&] { return s.dialogs.messages.size() >= messages.size(); }, 5000));
        QVERIFY2(probe.longestGapMs() < test::kGapLimitMs,
                 qPrintable(QString::number(probe.longestGapMs())));
        QCOMPARE(s.dialogs.messages, messages);
        QVERIFY(test::unlocked(s.w()));

        if (prefix == u"F5 BB") {
            // A version reply, however long, starts an upload, which works.
            verifyCutLabel(controls(s.w()).versionLabel(),
                           QStringLiteral("HB362软件版本号： ") + QChar(0xBD) + QChar(0x69));
            FAULTS_COMPARE_SETS(s.set(), uploaded);
            return;
        }
        FAULTS_COMPARE_SETS(s.set(), marked);
        QCOMPARE(controls(s.w()).codeBox(2)->text(), marked.code(2, 1));
        if (prefix == u"F5 77")
            verifyCutLabel(controls(s.w()).infraredLabel(), QStringLiteral("红外收码：BD 69 "));
        else
            QCOMPARE(controls(s.w()).infraredLabel()->text(), infrared);
        if (prefix == u"F5 88")
            verifyCutLabel(controls(s.w()).wallPanelLabel(), QStringLiteral("墙板收码：BD 69 "));
        else
            QCOMPARE(controls(s.w()).wallPanelLabel()->text(), wallPanel);
        QCOMPARE(controls(s.w()).versionLabel()->text(), version);

        // The next upload works.
        QVERIFY(s.sim.command("normal"));
        s.dialogs.messages.clear();
        s.clickUpload();
        QCOMPARE(s.dialogs.messages, QStringList{"上传成功"});
        FAULTS_COMPARE_SETS(s.set(), uploaded);
        QCOMPARE(controls(s.w()).codeBox(2)->text(), uploaded.code(2, 1));
    }
};

HB362_QTEST(FloodTest)
#include "flood_test.moc"
