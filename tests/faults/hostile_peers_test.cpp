// A controller, a file and a terminal that misbehave on purpose: baud texts no baud
// code can tell, a verify that must not call a difference a success, escape bytes in
// the version and in codes, a pipe whose reader goes away, a flood while nobody asks
// anything, a version reply in the middle of the release, and one device reached
// through two names.
#include "cli_run.h"
#include "fault_support.h"
#include "files.h"
#include "form_controls.h"
#include "params/parameter_file.h"
#include "params/settings_file.h"
#include "serial/receive_buffers.h"
#include "test_main.h"

#include <QDir>
#include <QLabel>

using namespace hb362;
using hb362::test::controls;

namespace {

// A parameter file of the start values with some lines replaced (by line number,
// counted from 1), as raw bytes.
QByteArray fileWithLines(const QMap<int, QByteArray>& replaced) {
    const QList<QByteArray> lines =
        toGbk(composeParameterFile(ParameterValues())).value().split('\n');
    QByteArray bytes;
    for (int n = 1; n <= kParameterFileLines; ++n) {
        QByteArray line = lines[n - 1];
        line.chop(1); // its CR
        bytes += replaced.value(n, line) + "\r\n";
    }
    return bytes + "\r\n";
}

// The line of entry e of page p in a parameter file.
int codeLine(int page, int entry) {
    return 12 + 56 * (page - 1) + entry;
}

bool hasRawControl(const QString& text) {
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    }
    return false;
}

// Runs hb362-cli monitor on port 1 until standard output holds `lines` lines, then
// stops it with SIGTERM. The output, as it came.
QString monitorUntil(int lines) {
    QProcess cli;
    cli.start(test::cliPath(),
              {QStringLiteral("monitor"), QStringLiteral("--port"), QStringLiteral("1")});
    QByteArray out;
    test::waitFor(
        [&] {
            out += cli.readAllStandardOutput();
            return out.count('\n') >= lines || cli.state() == QProcess::NotRunning;
        },
        20000);
    cli.terminate();
    cli.waitForFinished(5000);
    out += cli.readAllStandardOutput();
    return QString::fromUtf8(out);
}

} // namespace

class HostilePeersTest : public QObject {
    Q_OBJECT

  private slots:
    // A baud text that is none of the seven rates refuses the whole download before
    // anything is sent, in hb362-cli and in the window, naming the field.
    void baudTextsNoCodeCanTell_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("trailing blank") << QByteArray("9600 ");
        QTest::newRow("a rate of no code") << QByteArray("115200");
        QTest::newRow("a byte GBK cannot read") << QByteArray("96\xFF"
                                                              "00");
    }
    void baudTextsNoCodeCanTell() {
        QFETCH(QByteArray, text);
        test::Session s;
        QVERIFY(s.start());
        QVERIFY(s.connect());
        const QString file = s.dir.filePath(QStringLiteral("baud.HB362"));
        QVERIFY(test::writeBytes(
            file, fileWithLines({{3, test::gbk(QStringLiteral("波特率2=")) + text}})));
        const int from = s.sim.mark();

        const test::CliRun run = test::runCli(
            {QStringLiteral("download"), file, QStringLiteral("--port"), QStringLiteral("1")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("baud rate 2: \"%1\" is none of 1200, 2400, "
                                                 "4800, 9600, 19200, 38400, 57600")
                                      .arg(fromGbk(text))),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(u"nothing was sent"));

        s.dialogs.openAnswer = file;
        s.w().LoadParameterFile();
        s.clickDownload();
        QCOMPARE(s.dialogs.messages,
                 QStringList{QStringLiteral("VOD串口波特率“%1”不是可用的波特率（1200、2400、4800、"
                                            "9600、19200、38400、57600），无法下载。")
                                 .arg(fromGbk(text))});
        QCOMPARE(s.sim.countLog(QStringLiteral("RX "), from), 0);
    }

    // --verify compares what the controller holds with what the file says, field by
    // field, naming the entry; lines that reading skipped are warned about.
    void verifyNamesEveryDifference() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        // A controller that keeps entry 1 of page 3 wrong, whatever it was sent.
        QVERIFY(sim.start(test::Session::kSimDefaults +
                          QStringList{QStringLiteral("--corrupt-keep"), QStringLiteral("3")}));
        QVERIFY(dir.setPort(1, sim.device()));
        QVERIFY(WriteSetting(QStringLiteral("name.n"), QStringLiteral("name01"),
                             QStringLiteral("大厅")));
        const QString file = dir.filePath(QStringLiteral("set.HB362"));
        QVERIFY(test::writeBytes(
            file, fileWithLines({{5, test::gbk(QStringLiteral("中控串口到VOD=3"))},
                                 {6, QByteArray()},
                                 {codeLine(1, 2), test::gbk(QStringLiteral("协议"))},
                                 {codeLine(3, 12), test::gbk(QStringLiteral("协议12=123"))},
                                 {codeLine(3, 13), test::gbk(QStringLiteral("协议13=0a0b"))},
                                 {codeLine(7, 55), test::gbk(QStringLiteral("协议55=01 02 03 04 05 "
                                                                            "06 07 08"))}})));

        const test::CliRun run =
            test::runCli({QStringLiteral("download"), file, QStringLiteral("--verify"),
                          QStringLiteral("--port"), QStringLiteral("1")});
        QCOMPARE(run.status, 1);
        // The odd digit count, lower case and missing blanks are kept as meant.
        QCOMPARE(run.out, QStringLiteral("page 3 (中控串口到VOD) entry 1 \"大厅\": file \"\" "
                                         "controller \"EE \"\n"));
        for (const QString& warning :
             {QStringLiteral("line 5 was skipped: a flag line must end in 0, 1 or 2; the flag "
                             "stays 1"),
              QStringLiteral("line 6 was skipped: a flag line must end in 0, 1 or 2; the flag "
                             "stays 1"),
              QStringLiteral("line %1 was skipped: a code line needs its 5-character label")
                  .arg(codeLine(1, 2)),
              QStringLiteral("verify failed: 1 entries differ")})
            QVERIFY2(run.err.contains(warning), qPrintable(warning + QLatin1Char('\n') + run.err));
    }

    // Control bytes from the controller (the version) and from a file (a code named in
    // a refusal) reach the terminal escaped, never raw.
    void controlBytesAreShownEscaped() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QVERIFY(dir.setPort(1, sim.device()));
        // "V1", a window title "pwned", BEL, "clear the screen", and a C1 CSI.
        QVERIFY(sim.command(QStringLiteral("version-hex 56 31 1B 5D 30 3B 70 77 6E 65 64 07 1B "
                                           "5B 32 4A 9B 41")));
        const QString out = monitorUntil(1);
        QVERIFY2(out.contains(u" version V1\\x1B]0;pwned\\x07\\x1B[2J\\x9BA\n"), qPrintable(out));
        QVERIFY(!hasRawControl(out));

        const QString file = dir.filePath(QStringLiteral("codes.HB362"));
        QVERIFY(test::writeBytes(
            file,
            fileWithLines({{codeLine(2, 7), test::gbk(QStringLiteral("协议07=")) + "0\x1B[2J"}})));
        const test::CliRun run = test::runCli({QStringLiteral("download"), file});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"page 2 (中控到墙板) entry 7: the code \"0\\x1B[2J\" holds a "
                                  u"character that is not a hexadecimal digit"),
                 qPrintable(run.err));
        QVERIFY(!hasRawControl(run.err));
    }

    // monitor | head -n 2: once the reader has gone, monitor sends the release and
    // ends with status 0 instead of dying of SIGPIPE.
    void aClosedPipeEndsMonitorCleanly() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start(test::Session::kSimDefaults));
        QVERIFY(dir.setPort(1, sim.device()));
        QProcess shell;
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("\"$0\" monitor --port 1 | head -n 2; echo \"status "
                                    "${PIPESTATUS[0]}\" >&2"),
                     test::cliPath()});
        // The version is the first line; infrared reports follow until monitor ends.
        QTimer reports;
        QObject::connect(&reports, &QTimer::timeout,
                         [&] { sim.command(QStringLiteral("ir 01 02")); });
        reports.start(200);
        QVERIFY(test::waitFor([&] { return shell.state() == QProcess::NotRunning; }, 30000));
        reports.stop();
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QCOMPARE(out.count(u'\n'), 2);
        QVERIFY2(err.contains(u"status 0\n"), qPrintable(err));
        QVERIFY2(err.contains(u"standard output was closed"), qPrintable(err));
        QVERIFY(sim.waitForLog(QStringLiteral("RX F5 04 "), 5000) >= 0);
        QVERIFY(
            test::waitFor([&] { return sim.countLog(QStringLiteral("RX F5 04 ")) == 2; }, 5000));
    }

    // A flood while the window is connected and idle: what is kept of it is bounded,
    // and messages and transfers afterwards work as ever.
    void aFloodWhileIdleIsBounded() {
        test::Session s;
        QVERIFY(s.start());
        QVERIFY(s.connect());
        const ReceiveBuffers& buffers = s.w().controller().buffers();
        QElapsedTimer quiet;
        quiet.start();
        qsizetype longestResponse = 0;
        qsizetype longestMessage = 0;
        QObject::connect(&s.w().controller().mainPort(), &SerialLink::bytesArrived, [&] {
            quiet.restart();
            longestResponse = qMax(longestResponse, buffers.ResponseBuffer().size());
            longestMessage = qMax(longestMessage, buffers.MessageBuffer().size());
        });
        // 00 01 02 ... FF over and over: no message can start anywhere in it.
        QVERIFY(s.sim.command(QStringLiteral("burst 3000000")));
        QVERIFY(test::waitFor([&] { return quiet.elapsed() > 500; }, 60000));
        const qsizetype kept = 3 * ReceiveBuffers::kKeptBytes; // "F5 " per byte
        QVERIFY2(longestResponse <= 2 * kept, qPrintable(QString::number(longestResponse)));
        QVERIFY2(longestMessage <= kept, qPrintable(QString::number(longestMessage)));

        QVERIFY(s.sim.command(QStringLiteral("ir 0A 0B")));
        QVERIFY(test::waitFor(
            [&] {
                return controls(s.w()).infraredLabel()->text().contains(QStringLiteral("0A 0B"));
            },
            5000));
        s.clickUpload();
        QCOMPARE(s.dialogs.messages, QStringList{QStringLiteral("上传成功")});
    }

    // A version reply that answers the release: nothing is dispatched once closing has
    // begun, so no upload starts and no message box holds the exit up; only the two
    // releases go out. hb362-cli never starts an upload it was not asked for.
    void aVersionReplyDuringTheRelease() {
        test::Session s;
        QVERIFY(s.start({QStringLiteral("--version-on-release")}));
        QVERIFY(s.connect());
        const int from = s.sim.mark();
        s.w().close();
        QCOMPARE(s.end.count, 1);
        QCOMPARE(s.dialogs.messages, QStringList{});
        test::runEventsFor(300);
        QStringList received;
        for (const QString& line : s.sim.log().mid(from))
            if (line.startsWith(u"RX "))
                received << line;
        QCOMPARE(received, (QStringList{QStringLiteral("RX F5 04 "), QStringLiteral("RX F5 04 ")}));

        const QString file = s.dir.filePath(QStringLiteral("set.HB362"));
        QVERIFY(WriteTextFile(file, composeParameterFile(ParameterValues())));
        const int cliFrom = s.sim.mark();
        const test::CliRun run = test::runCli(
            {QStringLiteral("download"), file, QStringLiteral("--port"), QStringLiteral("1")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        test::runEventsFor(300);
        QCOMPARE(s.sim.countLog(QStringLiteral("RX F5 04 "), cliFrom), 2);
        QCOMPARE(s.sim.countLog(QStringLiteral("RX F5 09 "), cliFrom), 0);
    }

    // One device under two names (its path and a link to it): while one name is open,
    // the other is busy.
    void oneDeviceUnderTwoNames() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        const QString link = dir.filePath(QStringLiteral("controller-link"));
        QVERIFY(
            sim.start(test::Session::kSimDefaults + QStringList{QStringLiteral("--link"), link}));
        QVERIFY(dir.setPort(1, sim.device()));
        QVERIFY(dir.setPort(2, link));
        for (const int held : {1, 2}) {
            ReceiveBuffers buffers;
            SerialLink port(buffers, SerialLink::Role::Main);
            port.setPortTable(dir.portTable());
            port.OpenPort(held, LineSettings{19200});
            QVERIFY(port.isOpen());
            const int other = 3 - held;
            const test::CliRun run = test::runCli(
                {QStringLiteral("detect"), QStringLiteral("--port"), QString::number(other)});
            QCOMPARE(run.status, 3);
            QVERIFY2(run.err.contains(u"busy, another program has it open"), qPrintable(run.err));
        }
    }
};

HB362_QTEST(HostilePeersTest)
#include "hostile_peers_test.moc"
