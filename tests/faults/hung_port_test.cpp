// A port whose device hangs in open() or write(), as a Bluetooth serial port whose
// device is away does: the scans give it up after a short deadline and go on, the
// window keeps handling events meanwhile, and the port is closed once its call
// returns. The calls are slowed by the interposer of tests/support (slow_device.h):
// linked into this program, and preloaded into the hb362-cli that it starts.
#include "cli_run.h"
#include "fault_support.h"
#include "protocol/detector.h"
#include "protocol/station.h"
#include "serial/device_thread.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "slow_device.h"
#include "test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

using namespace hb362;
using hb362::test::controls;

namespace {

// How long the slowed call takes: well past the deadline, well within the guard.
constexpr int kHangMs = 4000;

const QStringList kRatesTo9600{"1200", "2400", "4800", "9600"};

// A pseudo-terminal with nobody behind it; its master tells what was written to it.
class BareTerminal {
  public:
    BareTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~BareTerminal() {
        if (master_ >= 0)
            ::close(master_);
    }
    QString device() const { return device_; }
    // What the program wrote to the terminal so far.
    QByteArray written() {
        QByteArray bytes;
        char chunk[256];
        ssize_t n;
        while ((n = ::read(master_, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, n);
        return bytes;
    }

  private:
    int master_ = -1;
    QString device_;
};

// How many of this process's descriptors lead to device.
int openCount(const QString& device) {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == device)
            ++count;
    }
    return count;
}

QString logLines(int port, const QStringList& rates, const QString& last) {
    QString text;
    for (const QString& rate : rates)
        text += QStringLiteral("检测串口%1  波特率=%2------%3\n")
                    .arg(port)
                    .arg(rate, rate == rates.back() ? last : QStringLiteral("无连接"));
    return text;
}

// hb362-cli with the interposer preloaded, slowing device.
test::CliRun runSlowedCli(const QStringList& arguments, const QString& device, int openMs,
                          int writeMs) {
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("LD_PRELOAD", HB362_SLOW_DEVICE_PATH);
    qputenv("HB362_SLOW_DEVICE", device.toLocal8Bit());
    qputenv("HB362_SLOW_OPEN_MS", QByteArray::number(openMs));
    qputenv("HB362_SLOW_WRITE_MS", QByteArray::number(writeMs));
    // A sanitizer wants its runtime first in the process; the interposer, which is not
    // instrumented, comes before it here, and that is all the check would find.
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    test::CliRun run = test::runCli(arguments);
    for (const char* name :
         {"LD_PRELOAD", "HB362_SLOW_DEVICE", "HB362_SLOW_OPEN_MS", "HB362_SLOW_WRITE_MS"})
        qunsetenv(name);
    if (asan.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", asan);
    return run;
}

} // namespace

class HungPortTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempWorkDir> dir_;
    std::unique_ptr<test::FakeDialogs> dialogs_;

  private slots:
    void init() {
        dir_ = std::make_unique<test::TempWorkDir>();
        dialogs_ = std::make_unique<test::FakeDialogs>();
    }
    void cleanup() {
        hb362_slow_device_set(nullptr, 0, 0);
        dialogs_.reset();
        dir_.reset();
    }

    void theWindowsScanGoesPastAPortThatHangs_data() {
        QTest::addColumn<int>("openMs");
        QTest::addColumn<int>("writeMs");
        QTest::newRow("open") << kHangMs << 0;
        QTest::newRow("write") << 0 << kHangMs;
    }
    void theWindowsScanGoesPastAPortThatHangs() {
        QFETCH(int, openMs);
        QFETCH(int, writeMs);
        BareTerminal hung;
        test::SimProcess sim;
        QVERIFY(!hung.device().isEmpty());
        QVERIFY(sim.start());
        QVERIFY(dir_->setPort(1, hung.device()));
        QVERIFY(dir_->setPort(2, sim.device()));
        hb362_slow_device_set(hung.device().toLocal8Bit().constData(), openMs, writeMs);

        MainWindow w(MainWindow::Options{.autoConnect = false});
        w.show();
        test::EventGapProbe probe;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(controls(w).connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_->messages.isEmpty(), test::kHangGuardMs);
        // Found, and events kept running. A port that does not open leaves the log of
        // a scan that never met it; one whose writes hang went unanswered.
        QCOMPARE(dialogs_->messages.value(0),
                 QStringLiteral("连接成功！   HB362当前Vod串口波特率：9600"));
        const QString port1 =
            openMs > 0 ? QString()
                       : logLines(1, {"1200", "2400", "4800", "9600", "19200", "38400", "57600"},
                                  QStringLiteral("无连接"));
        QCOMPARE(controls(w).detectionWindow()->log()->toPlainText(),
                 port1 + logLines(2, kRatesTo9600, QStringLiteral("已连接")));
        QCOMPARE(w.controller().mainPort().portNumber(), 2);
        QVERIFY2(probe.longestGapMs() < test::kGapLimitMs,
                 qPrintable(QString::number(probe.longestGapMs())));

        // Once its call has returned, port 1 is closed: nothing holds it, nothing more
        // than the probe that hung went to it, and it opens again.
        QVERIFY(test::waitFor(
            [&] {
                return clock.elapsed() > kHangMs && openCount(hung.device()) == 0 &&
                       !hung_devices::contains(hung.device());
            },
            test::kHangGuardMs + kHangMs));
        QCOMPARE(hung.written().toHex(' '),
                 openMs > 0 ? QByteArray() : QByteArray("f5 f8 f6 06 00 ff fa f5 f0"));
        hb362_slow_device_set(nullptr, 0, 0);
        ReceiveBuffers buffers;
        SerialLink again(buffers, SerialLink::Role::Detection);
        again.setDevicePath(hung.device());
        QVERIFY2(test::waitFor([&] { return again.open(); }, test::kHangGuardMs),
                 qPrintable(again.lastOpenError()));
    }

    void aScanCancelledWhilePortHangsEndsAtOnceAndSendsNothing() {
        // A terminal for each scan: a device still hanging from one scan is skipped
        // at once by the next.
        BareTerminal hungInTurn, hungAtOnce;
        for (BareTerminal* hung : {&hungInTurn, &hungAtOnce}) {
            QVERIFY(dir_->setPort(1, hung->device()));
            hb362_slow_device_set(hung->device().toLocal8Bit().constData(), kHangMs, 0);
            Detector detector;
            detector.setAllAtOnce(hung == &hungAtOnce);
            QTimer::singleShot(100, &detector, [&] { detector.cancel(); });
            QElapsedTimer clock;
            clock.start();
            detector.scan();
            QVERIFY(clock.elapsed() < kHangMs);
            QVERIFY(detector.finished());
            QVERIFY(detector.verdict().ConnectStatus == DetectionStatus::None);
        }
        // Their opens return later; then they are closed, and were sent nothing.
        QVERIFY(test::waitFor(
            [&] {
                return openCount(hungInTurn.device()) == 0 && openCount(hungAtOnce.device()) == 0 &&
                       !hung_devices::contains(hungInTurn.device()) &&
                       !hung_devices::contains(hungAtOnce.device());
            },
            kHangMs + test::kHangGuardMs));
        QCOMPARE(hungInTurn.written(), QByteArray());
        QCOMPARE(hungAtOnce.written(), QByteArray());
    }

    void theStationWatchesTheOtherPortsAndTriesTheHungOneAgain() {
        BareTerminal hung;
        test::SimProcess sim;
        QVERIFY(sim.start());
        hb362_slow_device_set(hung.device().toLocal8Bit().constData(), kHangMs, 0);
        ParameterValues templateSet;
        templateSet.baudRates = {"57600", "9600", "2400"};
        Station station(templateSet, QStringLiteral("room.HB362"), {});
        std::vector<StationResult> results;
        std::map<int, std::vector<PortState::Phase>> phases;
        bool stopped = false;
        QObject::connect(
            &station, &Station::controllerFinished,
            [&](const StationResult& r, bool, const QString&) { results.push_back(r); });
        QObject::connect(&station, &Station::portChanged,
                         [&](int port, const PortState& s) { phases[port].push_back(s.phase); });
        QObject::connect(&station, &Station::stopped, [&] { stopped = true; });
        station.start({{1, hung.device()}, {2, sim.device()}});

        // Port 2's controller is provisioned while port 1 is shown as not there.
        QVERIFY(test::waitFor([&] { return !results.empty(); }, 3 * test::kHangGuardMs));
        QCOMPARE(results.front().port, 2);
        QCOMPARE(results.front().failure, StationResult::Failure::None);
        QVERIFY(!phases[1].empty());
        QCOMPARE(phases[1].back(), PortState::Phase::NoDevice);
        // Once the device opens again, port 1 is watched like any other.
        hb362_slow_device_set(nullptr, 0, 0);
        QVERIFY(test::waitFor([&] { return phases[1].back() == PortState::Phase::Waiting; },
                              kHangMs + test::kHangGuardMs));
        station.stop();
        QVERIFY(test::waitFor([&] { return stopped; }, test::kHangGuardMs));
    }

    void theCommandLineScanGoesPastAPortThatHangs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("openMs");
        QTest::addColumn<int>("writeMs");
        const QStringList detect{QStringLiteral("detect")};
        const QStringList inTurn{QStringLiteral("detect"), QStringLiteral("--sequential")};
        // Long hangs: the program must not wait for them at all.
        QTest::newRow("open, all at once") << detect << 60000 << 0;
        QTest::newRow("open, port by port") << inTurn << 60000 << 0;
        QTest::newRow("write, all at once") << detect << 0 << 60000;
        QTest::newRow("write, port by port") << inTurn << 0 << 60000;
    }
    void theCommandLineScanGoesPastAPortThatHangs() {
        QFETCH(QStringList, arguments);
        QFETCH(int, openMs);
        QFETCH(int, writeMs);
        BareTerminal hung;
        test::SimProcess sim;
        QVERIFY(sim.start());
        QVERIFY(dir_->setPort(1, hung.device()));
        QVERIFY(dir_->setPort(2, sim.device()));
        const test::CliRun run = runSlowedCli(arguments, hung.device(), openMs, writeMs);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("port=2 baud=9600 device=%1\n").arg(sim.device()));
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        if (openMs > 0) {
            // Told as a port that does not open, and nothing of it in the probe log.
            QCOMPARE(lines.value(0),
                     QStringLiteral("port 1 (%1): does not open in time").arg(hung.device()));
            QCOMPARE(lines.filter(QStringLiteral("检测串口1")), QStringList());
        } else {
            // It opened, and its probes went unanswered.
            QCOMPARE(lines.filter(QStringLiteral("检测串口1")).size(), 7);
        }
        QCOMPARE(lines.filter(QStringLiteral("检测串口2")).last(),
                 QStringLiteral("检测串口2  波特率=9600------已连接"));
    }

    void aPortNamedOnTheCommandLineThatDoesNotOpenInTime_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString device = QStringLiteral("<device>");
        const QString told = QStringLiteral("port 1 (<device>): does not open in time\n");
        QTest::newRow("scan of port 1")
            << QStringList{QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("1")}
            << told;
        QTest::newRow("port 1 opened for a transfer")
            << QStringList{QStringLiteral("upload"), QStringLiteral("--port"), QStringLiteral("1"),
                           QStringLiteral("-o"), QStringLiteral("set.HB362")}
            << told;
        QTest::newRow("the device named")
            << QStringList{QStringLiteral("upload"), QStringLiteral("--device"), device,
                           QStringLiteral("-o"), QStringLiteral("set.HB362")}
            << QStringLiteral("<device>: does not open in time\n");
    }
    void aPortNamedOnTheCommandLineThatDoesNotOpenInTime() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        BareTerminal hung;
        QVERIFY(dir_->setPort(1, hung.device()));
        arguments.replaceInStrings(QStringLiteral("<device>"), hung.device());
        message.replace(QStringLiteral("<device>"), hung.device());
        const test::CliRun run = runSlowedCli(arguments, hung.device(), 60000, 0);
        QCOMPARE(run.status, 3);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("set.HB362"))));
    }
};

HB362_QTEST(HungPortTest)
#include "hung_port_test.moc"
