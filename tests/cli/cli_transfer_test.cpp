// upload and download end to end: hb362-cli against hb362-sim on a pseudo-terminal.
#include "cli_test_support.h"
#include "files.h"
#include "params/parameter_file.h"
#include "params/set_compare.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringEncoder>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace hb362;
using namespace hb362::test;
using hb362::storedForm;

// The simulator starts holding the set at 4800 baud; upload without --port finds it by a scan and
// must write what the window would save for the stored form of that set.
TEST(CliTransfer, UploadAfterAScanWritesWhatTheWindowSaves) {
    TempWorkDir dir;
    ParameterValues values = awkwardValues();
    values.code(3, 4) = QStringLiteral("01 02 03 04 05 06 07 08"); // all a controller keeps
    const QString controllerSet = writeSetFile(dir, QStringLiteral("controller.HB362"), values);
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--load"), controllerSet, QStringLiteral("--baud"),
                           QStringLiteral("4800")}));
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    const CliRun run =
        runCli({QStringLiteral("upload"), QStringLiteral("-o"), QStringLiteral("out.HB362")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Nothing on stdout: the file goes to -o and the messages go to stderr.
    EXPECT_EQ(run.out, u"");
    EXPECT_TRUE(run.err.contains(u"上传成功"));
    EXPECT_FALSE(run.err.contains(u"blocks")) << "no progress line into a pipe";

    const QByteArray written = readBytes(dir.filePath(QStringLiteral("out.HB362")));
    // Compared with the stored form, because the controller keeps codes its own way, e.g. "0a 0B"
    // comes back as "0A 0B ".
    EXPECT_EQ(written, savedFileBytes(storedForm(values)));
    EXPECT_TRUE(written.startsWith(gbk(QStringLiteral("HB362协议\r\n波特率1=57600\r\n"))));
    EXPECT_TRUE(written.contains(gbk(QStringLiteral("\r\n协议01=0A 0B \r\n"))));
    EXPECT_TRUE(written.endsWith("\r\n\r\n"));

    // The window's upload exchanges, without the version request, then the release.
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 1);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX 88 ")), 7);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 BB ")), 0);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 04 ")), 2);
}

// The simulator keeps entry 1 of page 5 as "EE ". awkwardValues left that entry empty, since (1 +
// 5) % 6 == 0, so verify reports file "" against controller "EE ".
TEST(CliTransfer, DownloadSendsTheFileAndVerifyReadsItBack) {
    TempWorkDir dir;
    ParameterValues values = awkwardValues();
    values.baudRates[2] = QStringLiteral("38400");                 // one of the seven rates
    values.code(3, 4) = QStringLiteral("01 02 03 04 05 06 07 08"); // the longest code kept
    const QString file = writeSetFile(dir, QStringLiteral("set.HB362"), values);
    const QString received = dir.filePath(QStringLiteral("received.HB362"));
    SimProcess sim;
    // A controller that keeps entry 1 of page 5 wrong, whatever it was sent.
    ASSERT_TRUE(sim.start({QStringLiteral("--save-received"), received,
                           QStringLiteral("--corrupt-keep"), QStringLiteral("5")}));
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    const CliRun run = runCli({QStringLiteral("download"), file, QStringLiteral("--verify"),
                               QStringLiteral("--port"), QStringLiteral("1")});
    // Lower case, missing blanks and the odd digit count are kept as the file means
    // them; the entry the controller did not keep is the one difference.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QStringLiteral("page 5 (VOD到中控串口) entry 1: file \"\" controller \"EE \"\n"));
    EXPECT_TRUE(run.err.contains(u"下载成功！"));
    EXPECT_TRUE(run.err.contains(u"verify failed: 1 entries differ"));

    // Waits until the simulator has written received.HB362 before reading it.
    ASSERT_GE(sim.waitForLog(QStringLiteral("EV saved")), 0);
    ParameterValues kept = storedForm(values);
    // code() takes the entry first: entry 1 of page 5.
    kept.code(1, 5) = QStringLiteral("EE ");
    EXPECT_EQ(readBytes(received), savedFileBytes(kept));
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 08 ")), 1);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 1); // the verify
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 04 ")), 2);

    // Without the fault the same file verifies.
    ASSERT_TRUE(sim.command(QStringLiteral("normal")));
    const CliRun again = runCli({QStringLiteral("download"), file, QStringLiteral("--verify"),
                                 QStringLiteral("--port"), QStringLiteral("1")});
    // With the fault cleared, the same file verifies and the run exits with 0.
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(u"verified: the controller holds the file's set"));
}

// A nine-byte code is refused with status 2 while the file is checked, so the simulator logs no RX
// line.
TEST(CliTransfer, ACodeLongerThanTheControllerKeepsIsRefusedBeforeAnythingIsSent) {
    TempWorkDir dir;
    ParameterValues values;
    values.code(3, 4) = QStringLiteral("01 02 03 04 05 06 07 08 09");
    const QString file = writeSetFile(dir, QStringLiteral("long.HB362"), values);
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    const CliRun run =
        runCli({QStringLiteral("download"), file, QStringLiteral("--port"), QStringLiteral("1")});
    EXPECT_EQ(run.status, 2);
    // 8 bytes is 16 hex digits; this code has 9.
    EXPECT_TRUE(run.err.contains(u"page 4 (中控键盘到VOD) entry 3: the code \"01 02 03 04 05 06 "
                                 u"07 08 09\" is longer than 8 bytes (16 digits)"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"nothing was sent"));
    EXPECT_EQ(sim.countLog(QStringLiteral("RX ")), 0);
}

// stderr goes to a pseudo-terminal, so the progress line (rewritten with \r) and the wipe before
// the final message can be checked.
TEST(CliTransfer, ProgressLineOnlyOnATerminal) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    QProcess cli;
    // Only stderr goes to the terminal; the progress line must appear there.
    cli.setStandardErrorFile(QString::fromLocal8Bit(name), QIODevice::Append);
    cli.start(QStringLiteral(HB362_CLI_PATH),
              {QStringLiteral("upload"), QStringLiteral("--port"), QStringLiteral("1"),
               QStringLiteral("-o"), QStringLiteral("out.HB362")});
    QEventLoop loop;
    QObject::connect(&cli, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(cli.state(), QProcess::NotRunning);
    EXPECT_EQ(cli.exitCode(), 0);

    // Our copy of the slave keeps the terminal up, so all output waits in the master.
    fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray shown;
    char buffer[4096];
    // Reads until read returns 0 or -1; the non-blocking mode gives -1 once the buffer is empty.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(master);
    ::close(slave);
    const QString text = QString::fromUtf8(shown);
    // Progress goes from 0/8 to 8/8 blocks, each time rewriting the same line after a \r.
    EXPECT_TRUE(text.contains(u"\rupload: 0/8 blocks")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\rupload: 8/8 blocks"));
    EXPECT_TRUE(text.contains(u"\r\033[K上传成功")) << "the line is wiped before the message";
}
