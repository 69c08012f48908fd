// detect and monitor end to end against hb362-sim.
#include "cli_test_support.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace hb362::test;

// Port 1 is set to a device that does not exist, and port 2 to a simulator that answers only at
// 38400. detect prints the port it found on stdout and logs every try on stderr.
TEST(CliDetect, FindsTheControllerAnsweringOnlyAt38400) {
    TempWorkDir dir;
    SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--baud"), QStringLiteral("38400")}));
    ASSERT_TRUE(dir.setPort(1, QStringLiteral("/dev/hb362-no-such-port")));
    ASSERT_TRUE(dir.setPort(2, sim.device()));

    const CliRun run = runCli({QStringLiteral("detect")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("port=2 baud=38400 device=%1\n").arg(sim.device()));

    // Port 1's line comes first. Port 2 is then tried at rising rates, and each rate below 38400
    // is logged as 无连接 before 38400 logs 已连接.
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], u"port 1 (/dev/hb362-no-such-port): does not exist");
    const QStringList tries = lines.filter(QStringLiteral("检测串口"));
    EXPECT_EQ(tries, QStringList({
                         QStringLiteral("检测串口2  波特率=1200------无连接"),
                         QStringLiteral("检测串口2  波特率=2400------无连接"),
                         QStringLiteral("检测串口2  波特率=4800------无连接"),
                         QStringLiteral("检测串口2  波特率=9600------无连接"),
                         QStringLiteral("检测串口2  波特率=19200------无连接"),
                         QStringLiteral("检测串口2  波特率=38400------已连接"),
                     }));
    // The scan stops at the answer: no probe at 57600, no main port opened.
    EXPECT_EQ(sim.countLog(QStringLiteral("probe at 57600")), 0);
    // These counts come from the simulator's own log of what it received; zero shows the scan sent
    // nothing after the answering probe.
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 BB ")), 0);
}

TEST(CliDetect, AllPortsAtOnceGiveWhatTheScanPortByPortGives) {
    // Two controllers: the one on port 5 answers first (at 1200, the first rate), but
    // port 3 (at 4800) comes first in the order and wins, as port by port.
    TempWorkDir dir;
    // Ports 1 and 4 open but never answer, port 2 has no device, and ports 3 and 5 answer at
    // different rates.
    SimProcess silent1, controller3, silent4, controller5;
    ASSERT_TRUE(silent1.start({QStringLiteral("--silent")}));
    ASSERT_TRUE(controller3.start({QStringLiteral("--baud"), QStringLiteral("4800")}));
    ASSERT_TRUE(silent4.start({QStringLiteral("--silent")}));
    ASSERT_TRUE(controller5.start({QStringLiteral("--baud"), QStringLiteral("1200")}));
    ASSERT_TRUE(dir.setPort(1, silent1.device()));
    ASSERT_TRUE(dir.setPort(2, QStringLiteral("/dev/hb362-no-such-port")));
    ASSERT_TRUE(dir.setPort(3, controller3.device()));
    ASSERT_TRUE(dir.setPort(4, silent4.device()));
    ASSERT_TRUE(dir.setPort(5, controller5.device()));

    // Run first with the ports probed side by side. The result must still be the lowest-numbered
    // port that answers, not the first port to answer.
    const CliRun atOnce = runCli({QStringLiteral("detect")});
    ASSERT_EQ(atOnce.status, 0) << atOnce.err.toStdString();
    EXPECT_EQ(atOnce.out, QStringLiteral("port=3 baud=4800 device=%1\n").arg(controller3.device()));
    EXPECT_GE(controller5.countLog(QStringLiteral("probe at 1200")), 1) << "probed side by side";
    // mark() records where the simulator's log stands, so probes from the sequential run can be
    // counted apart from the first run's.
    const int mark = controller5.mark();

    const CliRun portByPort = runCli({QStringLiteral("detect"), QStringLiteral("--sequential")});
    ASSERT_EQ(portByPort.status, 0) << portByPort.err.toStdString();
    EXPECT_EQ(portByPort.out, atOnce.out);
    // Port by port, the scan ends at port 3, so port 5 sees no probe at all.
    EXPECT_EQ(controller5.countLog(QStringLiteral("probe at"), mark), 0);
    // The same log, line for line: port 1's seven tries, port 2 named, port 3's two
    // tries and its answer; nothing of ports 4 and 5.
    EXPECT_EQ(atOnce.err, portByPort.err);
    const QStringList lines = atOnce.err.split(u'\n', Qt::SkipEmptyParts);
    // Eleven lines, matching the existing note: indexes 0 to 6 are port 1's seven rates, 1200 to
    // 57600. Index 7 names port 2, and 8 to 10 are port 3 at 1200, 2400 and 4800, the last one
    // answering.
    ASSERT_EQ(lines.size(), 7 + 1 + 3) << atOnce.err.toStdString();
    EXPECT_EQ(lines[7], QStringLiteral("port 2 (/dev/hb362-no-such-port): does not exist"));
    EXPECT_EQ(lines[10], QStringLiteral("检测串口3  波特率=4800------已连接"));
}

// Twenty silent simulators fill ports 1 to 20, and the simulator on port 23 starts with no
// options; the expected output shows it answering at 9600.
TEST(CliDetect, PortsPast20AreTriedOnlyWhenTheFirstTwentyStaySilent) {
    TempWorkDir dir;
    std::vector<std::unique_ptr<SimProcess>> silent;
    for (int n = 1; n <= 20; ++n) {
        silent.push_back(std::make_unique<SimProcess>());
        ASSERT_TRUE(silent.back()->start({QStringLiteral("--silent")}));
        ASSERT_TRUE(dir.setPort(n, silent.back()->device()));
    }
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(dir.setPort(23, sim.device()));

    const CliRun run = runCli({QStringLiteral("detect")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("port=23 baud=9600 device=%1\n").arg(sim.device()));
    // Logged as every other port; port 23 comes after all twenty.
    EXPECT_EQ(run.err.count(QStringLiteral("无连接")), 20 * 7 + 3);
    // Port 23's first try must come after port 20's last rate, 57600.
    EXPECT_GT(run.err.indexOf(QStringLiteral("检测串口23  波特率=1200")),
              run.err.indexOf(QStringLiteral("检测串口20  波特率=57600")));

    // And by its number, in either spelling.
    for (const QString& port : {QStringLiteral("23"), QStringLiteral("COM23")}) {
        // Either spelling of --port must lead straight to port 23; only the prefix of the output
        // line is checked.
        const CliRun direct = runCli({QStringLiteral("detect"), QStringLiteral("--port"), port});
        EXPECT_EQ(direct.status, 0) << direct.err.toStdString();
        EXPECT_TRUE(direct.out.startsWith(QStringLiteral("port=23 "))) << direct.out.toStdString();
    }
}

// An upload aimed at a device path works without any port mapping. The simulator log shows one F5
// 09 frame, no F5 F8 frame and two F5 04 frames.
TEST(CliDevice, ADeviceNamedDirectlyNeedsNoPortNumber) {
    TempWorkDir dir; // an empty name.n: no port number leads anywhere
    SimProcess sim;
    ASSERT_TRUE(sim.start());

    const CliRun run = runCli({QStringLiteral("upload"), QStringLiteral("--device"), sim.device(),
                               QStringLiteral("-o"), QStringLiteral("out.HB362")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 1);
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 F8")), 0) << "no scan";
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 04 ")), 2);

    // A device path that does not exist counts as no controller, status 3, and the path is named
    // in the message.
    const CliRun missing = runCli({QStringLiteral("monitor"), QStringLiteral("--device"),
                                   QStringLiteral("/dev/hb362-no-such-device")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/dev/hb362-no-such-device: no such device")))
        << missing.err.toStdString();
    // --device is bad usage, status 2, for detect, together with --port, and for show.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("detect"), QStringLiteral("--device"), sim.device()},
          QStringList{QStringLiteral("upload"), QStringLiteral("--device"), sim.device(),
                      QStringLiteral("--port"), QStringLiteral("1"), QStringLiteral("-o"),
                      QStringLiteral("x.HB362")},
          QStringList{QStringLiteral("show"), QStringLiteral("x.HB362"), QStringLiteral("--device"),
                      sim.device()}})
        EXPECT_EQ(runCli(bad).status, 2) << bad.join(u' ').toStdString();
}

namespace {

// Runs events until the monitor has printed a line matching pattern; returns it.
QString waitForLine(QProcess& process, QString& seen, const QString& pattern) {
    // MultilineOption lets ^ and $ match at every line of the collected output, not only at its
    // two ends.
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    QEventLoop loop;
    // The loop quits after ten seconds at most; the caller then gets an empty match and fails its
    // check.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // seen gathers the whole output across calls, so each later pattern is matched against every
    // line printed so far.
    auto check = [&] {
        seen += QString::fromUtf8(process.readAllStandardOutput());
        if (re.match(seen).hasMatch())
            loop.quit();
    };
    // Both connections use loop as their context, so they are dropped when the loop goes out of
    // scope at return.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, check);
    // A monitor that exits ends the wait at once instead of letting it run to the timeout.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Output that came before the connections existed is read here first. exec runs only if that
    // output does not already hold the line.
    check();
    if (!re.match(seen).hasMatch())
        loop.exec();
    // captured(0) of a failed match is an empty string, which the callers test with isEmpty.
    return re.match(seen).captured(0);
}

} // namespace

TEST(CliMonitor, PrintsEachReportAsItArrivesUntilStopped) {
    TempWorkDir dir;
    SimProcess sim;
    // The simulator announces version V2.7, which the monitor must print as its first report.
    ASSERT_TRUE(sim.start({QStringLiteral("--version"), QStringLiteral("V2.7")}));
    ASSERT_TRUE(dir.setPort(1, sim.device()));

    QProcess monitor;
    monitor.start(QStringLiteral(HB362_CLI_PATH),
                  {QStringLiteral("monitor"), QStringLiteral("--port"), QStringLiteral("1")});
    QString seen;
    // Each report line starts with a time of day to the millisecond, such as 12:03:45.678 followed
    // by a space.
    const QString time = QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d )");
    EXPECT_FALSE(waitForLine(monitor, seen, time + QStringLiteral("version V2\\.7$")).isEmpty())
        << seen.toStdString();

    // Each command makes the simulator send one report. The wall bytes are sent in lower case and
    // must come back upper-case.
    ASSERT_TRUE(sim.command(QStringLiteral("ir 01 FE 12 ED")));
    EXPECT_FALSE(
        waitForLine(monitor, seen, time + QStringLiteral("infrared 01 FE 12 ED$")).isEmpty())
        << seen.toStdString();
    ASSERT_TRUE(sim.command(QStringLiteral("wall 0a 0b")));
    EXPECT_FALSE(waitForLine(monitor, seen, time + QStringLiteral("wall 0A 0B$")).isEmpty())
        << seen.toStdString();

    // terminate asks the monitor to stop. It must then end on its own with a normal exit and
    // status 0.
    monitor.terminate();
    QEventLoop loop;
    QObject::connect(&monitor, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // exec runs only if the monitor is still running, since finished may have fired before it was
    // connected.
    if (monitor.state() != QProcess::NotRunning)
        loop.exec();
    ASSERT_EQ(monitor.state(), QProcess::NotRunning);
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor.exitCode(), 0);

    // A listener: the version reply starts no upload; the release ends the session.
    EXPECT_EQ(sim.countLog(QStringLiteral("RX F5 09 ")), 0);
    // waitForLog gives a non-negative result only once the simulator has logged an F5 04 frame.
    EXPECT_GE(sim.waitForLog(QStringLiteral("RX F5 04 ")), 0);
    // Exactly three lines: version, infrared and wall. Any other line printed makes the count
    // fail.
    EXPECT_EQ(seen.count(u'\n'), 3) << seen.toStdString();
}
