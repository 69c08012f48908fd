// SIGKILL in the middle of saving a parameter file and of writing "name.n". A child
// replaces the file over and over with the program's own writers, switching between
// two contents, and is killed after a random short time, many times over: the file
// on disk is always one of the two, byte for byte, never a mix or a truncation.
#include "fault_support.h"
#include "files.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/text_lines.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

using namespace hb362;
using hb362::test::readBytes;

namespace {

constexpr int kKills = 60;

// Starts the writer with args, kills it delayMs after it began writing. False when
// it never began or ended by itself.
bool killWhileWriting(const QStringList& args, int delayMs) {
    QProcess writer;
    writer.start(QStringLiteral(HB362_FAULT_WRITER_PATH), args);
    QByteArray out;
    QObject::connect(&writer, &QProcess::readyReadStandardOutput,
                     [&] { out += writer.readAllStandardOutput(); });
    if (!test::waitFor(
            [&] { return out.contains("writing") || writer.state() == QProcess::NotRunning; },
            10000) ||
        writer.state() == QProcess::NotRunning)
        return false;
    test::runEventsFor(delayMs);
    if (writer.state() == QProcess::NotRunning)
        return false;
    writer.kill(); // SIGKILL
    return test::waitFor([&] { return writer.state() == QProcess::NotRunning; }, 10000) &&
           writer.exitStatus() == QProcess::CrashExit;
}

// Kills the writer kKills times at random moments (seeded, and the seed printed, so
// a failure can be repeated) and checks the target after each kill.
void killRepeatedly(const QStringList& args, const QString& target, const QByteArray& first,
                    const QByteArray& second, int maxDelayMs) {
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "seed" << seed;
    QRandomGenerator random(seed);
    int firsts = 0, seconds = 0, leftovers = 0;
    for (int i = 0; i < kKills; ++i) {
        const int delay = random.bounded(maxDelayMs + 1);
        QVERIFY2(killWhileWriting(args, delay), qPrintable(QStringLiteral("kill %1").arg(i)));
        const QByteArray now = readBytes(target);
        if (now == first) {
            ++firsts;
        } else if (now == second) {
            ++seconds;
        } else {
            QFAIL(
                qPrintable(QStringLiteral("kill %1 after %2 ms left %3 bytes, neither old nor new")
                               .arg(i)
                               .arg(delay)
                               .arg(now.size())));
        }
        // A kill between the temporary file getting its name and the rename leaves
        // that file behind (QSaveFile's own, "<name>.XXXXXX"); counted, then cleared.
        const QFileInfo info(target);
        for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden)) {
            if (name == info.fileName())
                continue;
            QVERIFY2(name.startsWith(info.fileName() + u'.'), qPrintable(name));
            ++leftovers;
            QVERIFY(info.dir().remove(name));
        }
    }
    qInfo() << "old" << firsts << "new" << seconds << "temporary files left" << leftovers;
    // Both turn up, or the kills did not land at different points of the writing.
    QVERIFY(firsts > 0 && seconds > 0);
}

} // namespace

class KillDuringWriteTest : public QObject {
    Q_OBJECT

  private slots:
    void savingAParameterFile() {
        test::TempWorkDir dir;
        ParameterValues a = test::markerSet();
        ParameterValues b;
        for (int page = 1; page <= kPages; ++page)
            for (int entry = 1; entry <= kEntries; ++entry)
                b.code(entry, page) =
                    QStringLiteral("01 02 03 04 05 06 07 %1 ").arg(entry, 2, 10, QChar(u'0'));
        const QString pa = dir.filePath(QStringLiteral("a.HB362"));
        const QString pb = dir.filePath(QStringLiteral("b.HB362"));
        QVERIFY(WriteTextFile(pa, composeParameterFile(a)));
        QVERIFY(WriteTextFile(pb, composeParameterFile(b)));
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("saved"))));
        const QString target = dir.filePath(QStringLiteral("saved/set.HB362"));
        QVERIFY(QFile::copy(pa, target));
        killRepeatedly({"parameter", target, pa, pb}, target, readBytes(pa), readBytes(pb), 20);
    }

    void writingTheSettingsFile() {
        test::TempWorkDir dir;
        // A long file, so that a kill often lands inside the writing itself.
        QByteArray old;
        for (int i = 1; i <= 100000; ++i) {
            old += toGbk(QStringLiteral("备注%1=第%1行 some text").arg(i)).value() + kCrLf;
            if (i == 50000)
                old += toGbk(QStringLiteral("name30=旧名字")).value() + kCrLf;
        }
        QByteArray renamed = old;
        renamed.replace(toGbk(QStringLiteral("name30=旧名字")).value(),
                        toGbk(QStringLiteral("name30=新的名字长一些")).value());
        const QString target = dir.filePath(QStringLiteral("name.n"));
        QVERIFY(dir.writeFile(QStringLiteral("name.n"), old));
        killRepeatedly({"settings", target, "name30", "旧名字", "新的名字长一些"}, target, old,
                       renamed, 150);
    }
};

HB362_QTEST(KillDuringWriteTest)
#include "kill_during_write_test.moc"
