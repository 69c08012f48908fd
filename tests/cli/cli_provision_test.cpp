// provision end to end: hb362-cli as a process, hb362-sim on several pseudo-terminals.
#include "cli_test_support.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace hb362;
using namespace hb362::test;

namespace {

// A small valid set. Codes are given as text, and the single digit "1" at entry 3 of page 4 stays
// as typed. code() takes the entry first, then the page.
ParameterValues roomSet() {
    ParameterValues v;
    v.baudRates = {"38400", "9600", "4800"};
    v.code(1, 1) = "0A 0B ";
    v.code(55, 7) = "F5 04 01 02 03 04 05 06 ";
    v.code(3, 4) = "1";
    return v;
}

// provision as a child process whose standard output is read as it comes.
class Station {
  public:
    // Starts the CLI with "provision" put before the given arguments and returns at once, without
    // waiting for it.
    explicit Station(const QStringList& arguments) {
        process_.start(QStringLiteral(HB362_CLI_PATH),
                       QStringList{QStringLiteral("provision")} + arguments);
    }
    // Kills a child that is still running, so a failed assertion leaves no process behind, and
    // waits up to 5 s for it.
    ~Station() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Runs events until standard output holds text (or the deadline); true if it does.
    bool waitForOutput(const QString& text, int timeoutMs = 30000) {
        // The loop ends on the first of three events: the text arrives, the process finishes, or
        // the timeout fires.
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        auto check = [&] {
            // Adds every stdout read to out_, so text split across several reads is still found.
            out_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (out_.contains(text))
                loop.quit();
        };
        // The loop is the context object of both connections, so Qt drops them once the loop is
        // destroyed and later calls start clean.
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, check);
        QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
        // Checks once before waiting, because output may already be waiting, and no new readyRead
        // would come for it.
        check();
        if (!out_.contains(text))
            loop.exec();
        return out_.contains(text);
    }
    bool waitForExit(int timeoutMs = 30000) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
        if (process_.state() != QProcess::NotRunning)
            loop.exec();
        // Drains the rest of stdout after the exit, so out() holds everything the run printed.
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return process_.state() == QProcess::NotRunning;
    }
    // Sends a POSIX signal straight to the child's pid, so SIGINT and SIGKILL can be tested.
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    QProcess& process() { return process_; }
    const QString& out() const { return out_; }
    // Each call returns only the stderr that arrived since the last read, because QProcess drops
    // what it has read.
    QString err() { return QString::fromUtf8(process_.readAllStandardError()); }

  private:
    QProcess process_;
    // All stdout read so far; it is only ever added to.
    QString out_;
};

} // namespace

// A nine-byte code is refused with status 2 before any port opens: the simulator logs no RX line.
// A port with no device gives status 3 instead.
TEST(CliProvision, RefusesATemplateTheControllerCannotHoldBeforeOpeningAPort) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    ParameterValues values = roomSet();
    // Nine bytes, one more than the 8 that the download check allows.
    values.code(12, 3) = "01 02 03 04 05 06 07 08 09";
    const QString file = writeSetFile(dir, "room.HB362", values);

    const CliRun run = runCli({"provision", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("page 3 (中控串口到VOD) entry 12")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("nothing was sent"));
    EXPECT_EQ(sim.countLog("RX "), 0);

    // Port 7 was never set in dir, so it has no device.
    const CliRun noPort =
        runCli({"provision", writeSetFile(dir, "ok.HB362", roomSet()), "--port", "7"});
    EXPECT_EQ(noPort.status, 3) << noPort.err.toStdString();
    EXPECT_TRUE(noPort.err.contains("port 7 has no device"));
}

// Two controllers: the first is sound, the second runs at 2400 baud with a fault at page 5. A run
// that stops after two ends with exit code 1, because one failed.
TEST(CliProvision, CountedRunLogsEveryControllerAndSurvivesAKill) {
    TempWorkDir dir;
    SimProcess first, second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start({"--baud", "2400", "--nak-block", "5"}));
    ASSERT_TRUE(dir.setPort(1, first.device()));
    ASSERT_TRUE(dir.setPort(2, second.device()));
    const QString file = writeSetFile(dir, "room.HB362", roomSet());
    const QString log = dir.filePath("log.csv");

    Station station({file, "--count", "2", "--log", log});
    ASSERT_TRUE(station.waitForExit());
    // Exit code 1 means at least one controller failed; the next test gets 0 when all succeed.
    EXPECT_EQ(station.process().exitCode(), 1) << station.err().toStdString();
    // Not a terminal: one line per event, no cursor movement.
    EXPECT_FALSE(station.out().contains(u'\x1b'));
    EXPECT_TRUE(station.out().contains(
        QStringLiteral("port 1 (%1): ok, swap it (version V1.0)").arg(first.device())))
        << station.out().toStdString();
    EXPECT_TRUE(station.out().contains(
        QStringLiteral("port 2 (%1): failed: page 5 (VOD到中控串口) not acknowledged; swap it")
            .arg(second.device())));
    // Each simulator logs that prefix twice, the same count the transfer tests expect after one
    // download.
    EXPECT_EQ(first.countLog("RX F5 04 "), 2);
    EXPECT_EQ(second.countLog("RX F5 04 "), 2);

    // A second run appends to the log; a kill -9 after the result keeps its row.
    ASSERT_TRUE(second.command("normal"));
    const QByteArray before = readBytes(log);
    // Three lines: one header and one row per controller from the first run.
    EXPECT_EQ(before.count("\r\n"), 3);
    {
        // Without --count the run goes on. SIGKILL after the first success gives it no chance to
        // write anything at exit, so the row must already be in the file.
        Station again({file, "--port", "2", "--log", log});
        ASSERT_TRUE(again.waitForOutput("): ok, swap it"));
        again.signal(SIGKILL);
        ASSERT_TRUE(again.waitForExit());
    }
    const QByteArray after = readBytes(log);
    // The earlier log is left as it was, and the new row is added after it.
    EXPECT_TRUE(after.startsWith(before));
    const QByteArray row = after.mid(before.size());
    EXPECT_EQ(row.count("\r\n"), 1);
    // The quoted fields hold the port number, device path, baud rate, version and set file name of
    // the second controller.
    EXPECT_TRUE(row.contains(",\"2\",\"" + second.device().toUtf8() +
                             "\",\"2400\",\"V1.0\","
                             "\"room.HB362\","))
        << row.toStdString();
    EXPECT_TRUE(row.contains(",\"ok\",\"\","));
}

TEST(CliProvision, InChineseTheBoardSpeaksChineseAndTheLogStaysAsItIs) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--nak-block", "5"}));
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    const QString file = writeSetFile(dir, "room.HB362", roomSet());
    const QString log = dir.filePath("log.csv");

    Station station({file, "--count", "1", "--log", log, "--lang", "zh"});
    ASSERT_TRUE(station.waitForExit());
    EXPECT_EQ(station.process().exitCode(), 1);
    EXPECT_TRUE(station.out().contains(
        QStringLiteral("串口1（%1）：失败：第5页（VOD到中控串口）没有得到确认；请换下一台")
            .arg(sim.device())))
        << station.out().toStdString();
    // The summary goes to stderr in the chosen language.
    EXPECT_TRUE(station.err().contains(QStringLiteral("成功 0 台，失败 1 台")));
    // The log is data: the header and the result in the words it always has.
    const QByteArray bytes = readBytes(log);
    EXPECT_TRUE(bytes.contains("time")) << bytes.toStdString();
    // Even under --lang zh the result column keeps its English words; only the page name, already
    // Chinese, shows in Chinese.
    EXPECT_TRUE(bytes.contains(",\"failed: page 5 (" + QStringLiteral("VOD到中控串口").toUtf8() +
                               ") not acknowledged\","))
        << bytes.toStdString();
}

// SIGINT arrives while a paced download is under way. The CLI still finishes the download, exits
// normally with code 1 and reports the controller as not verified.
TEST(CliProvision, CtrlCInTheMiddleOfADownloadReleasesTheController) {
    TempWorkDir dir;
    SimProcess slow, idle;
    ASSERT_TRUE(slow.start({"--pace"})); // a download takes seconds at the line rate
    // Port 2 leads to a simulator started with --silent.
    ASSERT_TRUE(idle.start({"--silent"}));
    ASSERT_TRUE(dir.setPort(1, slow.device()));
    ASSERT_TRUE(dir.setPort(2, idle.device()));
    const QString file = writeSetFile(dir, "room.HB362", roomSet());

    Station station({file});
    // waitForLog returns a negative value when the line never appears in time.
    ASSERT_GE(slow.waitForLog("EV download announced", 30000), 0);
    station.signal(SIGINT);
    ASSERT_TRUE(station.waitForExit());
    EXPECT_EQ(station.process().exitStatus(), QProcess::NormalExit);
    // Finished, released, and told as not verified.
    EXPECT_EQ(slow.countLog("EV download complete"), 1);
    EXPECT_EQ(slow.countLog("RX F5 04 "), 2);
    EXPECT_EQ(station.process().exitCode(), 1);
    EXPECT_TRUE(station.out().contains("stopped after the download, before the read-back"))
        << station.out().toStdString();
    EXPECT_TRUE(station.err().contains("ok 0, failed 1"));
}

TEST(CliProvision, APortAnotherProgramHoldsIsShownBusyAndTakenOnlyOnceFree) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    const QString file = writeSetFile(dir, "room.HB362", roomSet());

    // Another program (this test) holds the port.
    ReceiveBuffers buffers;
    // The test opens port 1 through the same SerialLink class, so the CLI finds the port held by
    // another process.
    SerialLink other(buffers, SerialLink::Role::Main);
    other.setPortTable(dir.portTable());
    other.setPortNumber(1);
    ASSERT_TRUE(other.open());

    Station station({file, "--count", "1"});
    ASSERT_TRUE(station.waitForOutput("busy: another program holds the port"))
        << station.out().toStdString();
    // While the port is held, nothing reaches the simulator.
    EXPECT_EQ(sim.countLog("RX "), 0);
    // Once the port is free, provision takes it and finishes its single controller with exit code
    // 0.
    other.close();
    ASSERT_TRUE(station.waitForExit());
    EXPECT_EQ(station.process().exitCode(), 0) << station.out().toStdString();
    EXPECT_TRUE(station.out().contains("ok, swap it"));
}

// When stdout is a terminal, each port's status is redrawn in place instead of printed as timed
// event lines.
TEST(CliProvision, OnATerminalEachPortKeepsOneLine) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    const QString file = writeSetFile(dir, "room.HB362", roomSet());

    int master = -1;
    int slave = -1;
    char name[256] = {};
    // Opens a pseudo-terminal; name receives the path of the slave side that the CLI will write
    // to.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    QProcess cli;
    // Append mode opens the terminal without truncating it.
    cli.setStandardOutputFile(QString::fromLocal8Bit(name), QIODevice::Append);
    cli.start(QStringLiteral(HB362_CLI_PATH), {"provision", file, "--count", "1"});
    QEventLoop loop;
    QObject::connect(&cli, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(cli.state(), QProcess::NotRunning);
    EXPECT_EQ(cli.exitCode(), 0);

    // Non-blocking, so the read loop ends once the buffered output is drained instead of waiting.
    fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray shown;
    char chunk[4096];
    for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, n);
    ::close(master);
    ::close(slave);
    // Drawn in place: back up over the block, clear each line, draw it anew.
    EXPECT_TRUE(shown.contains("\x1b[2A")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\x1b[2Kport 1 (" + sim.device().toUtf8() + "): downloading"));
    EXPECT_TRUE(shown.contains("\x1b[2Kport 1 (" + sim.device().toUtf8() + "): ok, swap it"));
    EXPECT_TRUE(shown.contains("\x1b[2Kok 1, failed 0"));
    // No event lines with times, as a log would get.
    EXPECT_FALSE(
        QString::fromUtf8(shown).contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d port")));
}
