// Room files made to hurt: an object of a few hundred thousand members, texts that a
// lenient reader would take for something they are not, and output names that only
// look writable.
#include "cli_run.h"
#include "files.h"
#include "params/gbk_text.h"
#include "params/json_reader.h"
#include "params/parameter_file.h"
#include "params/parameter_values.h"
#include "params/set_csv.h"
#include "params/set_json.h"
#include "params/set_labels.h"
#include "params/settings_file.h"
#include "sim_process.h"
#include "temp_work_dir.h"
#include "test_main.h"

#include <QFile>
#include <QTest>

using namespace hb362;

namespace {

// {"m0": 0, "m1": 0, ...}: every name different, so none may be refused as a twin.
QByteArray objectOfMembers(int count, const char* prefix = "m") {
    QByteArray bytes = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            bytes += ',';
        bytes += '"' + QByteArray(prefix) + QByteArray::number(i) + "\":0";
    }
    return bytes + '}';
}

} // namespace

class HostileTextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Looking each name up among the members read so far would take many minutes
    // for this many; the test's time limit stands guard.
    void manyMembersAreReadInLinearTime() {
        const int count = 400000;
        const JsonRead read = readJson(objectOfMembers(count));
        QVERIFY2(read.value, qPrintable(read.error.what));
        QCOMPARE(read.value->members.size(), count);
        QCOMPARE(read.value->members.last().first, QStringLiteral("m399999"));

        // A twin is still found, however far apart the two are.
        QByteArray twin = objectOfMembers(count);
        twin.chop(1);
        twin += ",\"m17\":1}";
        const JsonRead twice = readJson(twin);
        QVERIFY(!twice.value);
        QCOMPARE(twice.error.what, QStringLiteral("the member \"m17\" appears twice"));
    }

    // A room file names no member the form does not have: the first unknown one
    // ends the reading, wherever it stands.
    void anUnknownMemberIsRefusedAtOnce() {
        const int count = 1200000; // just under the 16 MiB a room file may have
        const SetRead read = setFromJson(objectOfMembers(count, "bauds_"));
        QVERIFY(!read.values);
        QCOMPARE(read.error,
                 QStringLiteral("$.bauds_0 (line 1): this form has no member \"bauds_0\""));

        test::TempWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("huge.json"), objectOfMembers(count)));
        const test::CliRun run =
            test::runCli({QStringLiteral("show"), QStringLiteral("huge.json")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("$.m0 (line 1): this form has no member \"m0\"")),
                 qPrintable(run.err.left(500)));
    }

    // A \\u escape is a backslash, a u and exactly four hexadecimal digits.
    void unicodeEscapesTakeExactlyFourHexDigits() {
        const QByteArray good = setToJson(ParameterValues{}, defaultEntryCaptions());
        const QByteArray from = "\"value\": \"9600\"";
        QVERIFY(good.contains(from));
        const struct {
            const char* escape;
            bool taken;
        } cases[] = {{"\\u0039600", true},  {"\\u00396\\u0030\\u0030", true},
                     {"\\u+039600", false}, {"\\u0x39600", false},
                     {"\\u 039600", false}, {"\\u-039600", false},
                     {"\\u039", false},     {"\\u00G9600", false}};
        for (const auto& c : cases) {
            QByteArray bytes = good;
            bytes.replace(from, "\"value\": \"" + QByteArray(c.escape) + '"');
            const SetRead read = setFromJson(bytes);
            QVERIFY2(read.values.has_value() == c.taken, c.escape);
            if (c.taken)
                QCOMPARE(read.values->baudRates[1], QStringLiteral("9600"));
            else
                QVERIFY2(read.error.contains(QStringLiteral("four hexadecimal digits")),
                         qPrintable(read.error));
        }
    }

    // upload -o writes the form the name's extension says, as every other command.
    void uploadWritesTheFormItsNameSays() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start());
        QVERIFY(dir.setPort(1, sim.device()));
        for (const QString& name : {QStringLiteral("room.json"), QStringLiteral("room.CSV")}) {
            const test::CliRun run =
                test::runCli({QStringLiteral("upload"), QStringLiteral("-o"), name,
                              QStringLiteral("--port"), QStringLiteral("1")});
            QVERIFY2(run.status == 0, qPrintable(run.err));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const SetRead read = name.endsWith(u"json") ? setFromJson(bytes) : setFromCsv(bytes);
            QVERIFY2(read.values, qPrintable(name + u' ' + read.error));
            const test::CliRun show = test::runCli({QStringLiteral("show"), name});
            QVERIFY2(show.status == 0, qPrintable(show.err));
        }
    }

    // An output name that is a dangling link into a missing folder is refused before
    // any port is opened, as one into a missing folder is.
    void uploadChecksWhereALinkLeadsBeforeAnyPort() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start());
        QVERIFY(dir.setPort(1, sim.device()));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/room.HB362")),
                            dir.filePath(QStringLiteral("room.HB362"))));
        const test::CliRun run = test::runCli({QStringLiteral("upload"), QStringLiteral("-o"),
                                               QStringLiteral("room.HB362"),
                                               QStringLiteral("--port"), QStringLiteral("1")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("does not exist")), qPrintable(run.err));
        QCOMPARE(sim.countLog(QStringLiteral("RX ")), 0);
    }

    // convert never writes what the program cannot read back: a code of 9 MB fits a
    // JSON file but not a parameter file.
    void convertNeverWritesOverItsInput() {
        test::TempWorkDir dir;
        ParameterValues values;
        values.code(1, 1) = QStringLiteral("0A 0B ");
        QVERIFY(WriteTextFile(dir.filePath(QStringLiteral("orig.HB362")),
                              composeParameterFile(values)));
        const QByteArray before = test::readBytes(dir.filePath(QStringLiteral("orig.HB362")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("orig.HB362")),
                            dir.filePath(QStringLiteral("view.json"))));
        for (const QString& out : {QStringLiteral("view.json"), QStringLiteral("./orig.HB362")}) {
            const test::CliRun run =
                test::runCli({QStringLiteral("convert"), QStringLiteral("orig.HB362"), out});
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains(QStringLiteral("it is the file orig.HB362 itself")),
                     qPrintable(run.err));
            QCOMPARE(test::readBytes(dir.filePath(QStringLiteral("orig.HB362"))), before);
        }
    }

    // Files made of nothing but line ends or zeros are refused within a small multiple
    // of their size: under a limit of 600 MB of address space, where reading them
    // whole into rows or values took gigabytes.
    void hugeFilesAreRefusedWithinBoundedMemory() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
        test::TempWorkDir dir;
        const qsizetype size = 16 * 1024 * 1024;
        QVERIFY(dir.writeFile(QStringLiteral("lines.csv"), QByteArray(size, '\n')));
        QByteArray zeros = "[" + QByteArray("0,").repeated(size / 2 - 1);
        zeros.chop(1);
        QVERIFY(dir.writeFile(QStringLiteral("zeros.json"), zeros + "]"));
        // A name.n of two gigabytes, made sparse: counted as no settings file.
        {
            QFile big(dir.filePath(QStringLiteral("name.n")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(qint64(2) * 1024 * 1024 * 1024));
        }
        ParameterValues values;
        QVERIFY(
            WriteTextFile(dir.filePath(QStringLiteral("ok.HB362")), composeParameterFile(values)));
        struct Case {
            QString file;
            int status;
            QString said;
        };
        const Case cases[] = {
            {QStringLiteral("lines.csv"), 2, QStringLiteral("more than 10000 rows")},
            {QStringLiteral("zeros.json"), 2, QStringLiteral("more than 10000 values")},
            {QStringLiteral("ok.HB362"), 0, QString()},
        };
        for (const Case& c : cases) {
            const test::CliRun run = test::runProgram(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -v 600000; exec \"$0\" show \"$1\""),
                 test::cliPath(), c.file});
            QVERIFY2(run.status == c.status, qPrintable(c.file + u' ' + run.err.left(400)));
            QVERIFY2(run.err.contains(c.said), qPrintable(run.err.left(400)));
        }
        QString why;
        QVERIFY(!WriteSetting(dir.filePath(QStringLiteral("name.n")), QStringLiteral("name01"),
                              QStringLiteral("x"), &why));
        QVERIFY2(why.contains(QStringLiteral("not a settings file this program keeps")),
                 qPrintable(why));
    }

    void convertWritesNothingItCannotReadBack() {
        test::TempWorkDir dir;
        ParameterValues values;
        values.code(1, 1) = QStringLiteral("0A ").repeated(3 * 1024 * 1024);
        QVERIFY(
            dir.writeFile(QStringLiteral("big.json"), setToJson(values, defaultEntryCaptions())));
        const test::CliRun run = test::runCli(
            {QStringLiteral("convert"), QStringLiteral("big.json"), QStringLiteral("big.HB362")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("more than the 8388608 this program reads")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("big.HB362"))));
        // What fits goes through and reads back.
        values.code(1, 1) = QStringLiteral("0A ").repeated(1024 * 1024);
        QVERIFY(
            dir.writeFile(QStringLiteral("fits.json"), setToJson(values, defaultEntryCaptions())));
        QCOMPARE(test::runCli({QStringLiteral("convert"), QStringLiteral("fits.json"),
                               QStringLiteral("fits.HB362")})
                     .status,
                 0);
        QCOMPARE(test::runCli({QStringLiteral("show"), QStringLiteral("fits.HB362")}).status, 0);
    }

    // A parameter file whose code holds bytes that are not GBK: reading makes them
    // U+FFFD, so convert names the line and the bytes and writes nothing, unless
    // told --lossy.
    void convertNamesBytesThatAreNotGbk() {
        test::TempWorkDir dir;
        QByteArray bytes =
            toGbk(composeParameterFile(ParameterValues()) + QStringLiteral("\r\n")).value();
        QList<QByteArray> lines = bytes.split('\n');
        lines[12].insert(lines[12].size() - 1, "0A \x81\x20"); // line 13: page 1 entry 1
        QVERIFY(dir.writeFile(QStringLiteral("odd.HB362"), lines.join('\n')));

        const test::CliRun refused = test::runCli(
            {QStringLiteral("convert"), QStringLiteral("odd.HB362"), QStringLiteral("odd.json")});
        QCOMPARE(refused.status, 2);
        QVERIFY2(
            refused.err.contains(QStringLiteral("odd.HB362 line 13: the bytes 81 20 are not GBK")),
            qPrintable(refused.err));
        QVERIFY2(!refused.err.contains(QStringLiteral("does not write")), qPrintable(refused.err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("odd.json"))));

        const test::CliRun lossy =
            test::runCli({QStringLiteral("convert"), QStringLiteral("odd.HB362"),
                          QStringLiteral("odd.json"), QStringLiteral("--lossy")});
        QCOMPARE(lossy.status, 0);
        QVERIFY2(lossy.err.contains(QStringLiteral("warning: odd.HB362 line 13")),
                 qPrintable(lossy.err));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("odd.json"))));
        QCOMPARE(test::runCli({QStringLiteral("show"), QStringLiteral("odd.HB362"),
                               QStringLiteral("--lossy")})
                     .status,
                 2);
    }

    // A CSV saved with CR-only line ends (as some spreadsheet programs on the Mac do)
    // reads as the same set.
    void csvWithCrOnlyLineEnds() {
        ParameterValues values;
        values.code(3, 2) = QStringLiteral("01 02 ");
        QByteArray bytes = setToCsv(values, defaultEntryCaptions());
        bytes.replace("\r\n", "\r");
        const SetRead read = setFromCsv(bytes);
        QVERIFY2(read.values, qPrintable(read.error));
        QCOMPARE(*read.values, values);
    }

    // A refused code of megabytes is shown by its start and its length, not whole.
    void aHugeRefusedCodeIsCutInTheMessage() {
        test::TempWorkDir dir;
        ParameterValues values;
        values.code(5, 3) = QString(7 * 1024 * 1024, u'G');
        QVERIFY(
            dir.writeFile(QStringLiteral("huge.json"), setToJson(values, defaultEntryCaptions())));
        const test::CliRun run =
            test::runCli({QStringLiteral("download"), QStringLiteral("huge.json"),
                          QStringLiteral("--port"), QStringLiteral("1")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.size() < 2000, qPrintable(run.err.left(300)));
        QVERIFY2(run.err.contains(QStringLiteral("\u2026\" (7340032 characters)")),
                 qPrintable(run.err.left(300)));
    }

    // Entry names from name.n that hold control characters are written into a CSV as
    // escapes, as into JSON: a spreadsheet or a terminal showing the file obeys none.
    void controlCharactersOfNamesAreEscapedInCsv() {
        test::TempWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("name.n"),
                              (entryNameKey(2) + QStringLiteral("=\x1B[31mred\x07\r\n")).toUtf8()));
        QVERIFY(dir.writeFile(
            QStringLiteral("set.HB362"),
            toGbk(composeParameterFile(ParameterValues()) + QStringLiteral("\r\n")).value()));
        const test::CliRun run = test::runCli(
            {QStringLiteral("convert"), QStringLiteral("set.HB362"), QStringLiteral("set.csv")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QFile file(dir.filePath(QStringLiteral("set.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QVERIFY(!csv.contains('\x1B') && !csv.contains('\x07'));
        QVERIFY(csv.contains("\"\\x1B[31mred\\x07\""));
    }
};

HB362_QTEST(HostileTextsTest)
#include "hostile_texts_test.moc"
