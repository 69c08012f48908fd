// A port that floods while it is scanned: whatever it streams, only the first byte
// that arrived for a probe decides, so the scan of all ports at once and the scan
// port by port give the same verdict.
#include "cli_run.h"
#include "temp_work_dir.h"
#include "test_main.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace hb362;

namespace {

// A pseudo-terminal that writes random bytes without pause, never 0x66;
// each time a probe comes in (its last byte is F0) it first answers with a long run
// of 0x66 ("f") behind the stream already under way. The first byte of every probe's
// answer is thus a random byte that is not 0x66, while 0x66 fills most of what
// follows it.
class FloodingTerminal {
  public:
    static constexpr int kRunBytes = 200 * 1024; // more than any receive text keeps

    FloodingTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        device_ = QString::fromLocal8Bit(ptsname(master_));
        // Raw from the start: an echo of the flood must not look like a probe.
        termios settings{};
        if (tcgetattr(master_, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(master_, TCSANOW, &settings);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        writer_ = std::thread([this] { run(); });
    }
    ~FloodingTerminal() {
        stop_ = true;
        if (writer_.joinable())
            writer_.join();
        if (master_ >= 0)
            close(master_);
    }

    QString device() const { return device_; }
    int probes() const { return probes_; }

  private:
    void run() {
        std::mt19937 random(362);
        std::uniform_int_distribution<int> byte(0, 254);
        QByteArray pending;
        while (!stop_) {
            if (pending.isEmpty()) {
                pending.resize(4096);
                for (char& c : pending) {
                    const int b = byte(random);
                    c = static_cast<char>(b >= 0x66 ? b + 1 : b);
                }
            }
            pollfd fd{master_, POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            if (fd.revents & POLLIN) {
                char in[256];
                const ssize_t n = read(master_, in, sizeof in);
                for (ssize_t i = 0; i < n; ++i) {
                    if (static_cast<unsigned char>(in[i]) == 0xF0) {
                        ++probes_;
                        pending += QByteArray(kRunBytes, 'f');
                    }
                }
            }
            if (fd.revents & POLLOUT) {
                const ssize_t n = write(master_, pending.constData(), pending.size());
                if (n > 0)
                    pending.remove(0, n);
            }
            if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // Nobody has the terminal open: what was meant for a probe is dropped.
                pending.clear();
                QThread::msleep(5);
            }
        }
    }

    int master_ = -1;
    QString device_;
    std::thread writer_;
    std::atomic<bool> stop_{false};
    std::atomic<int> probes_{0};
};

} // namespace

class FloodScanTest : public QObject {
    Q_OBJECT

  private slots:
    void aFloodingPortIsNoController() {
        // A fresh terminal for each scan, so that nothing of one reaches the other.
        auto scan = [](const QStringList& arguments) {
            FloodingTerminal flood;
            test::TempWorkDir dir;
            if (flood.device().isEmpty() || !dir.setPort(1, flood.device()))
                return test::CliRun{};
            test::CliRun run = test::runCli(arguments);
            if (flood.probes() < 7)
                run.err += QStringLiteral("\nonly %1 probes").arg(flood.probes());
            return run;
        };
        const test::CliRun atOnce = scan({QStringLiteral("detect")});
        QVERIFY2(atOnce.status == 3, qPrintable(atOnce.out + atOnce.err));
        QCOMPARE(atOnce.err.count(QStringLiteral("无连接")), 7);

        const test::CliRun portByPort =
            scan({QStringLiteral("detect"), QStringLiteral("--sequential")});
        QVERIFY2(portByPort.status == 3, qPrintable(portByPort.out + portByPort.err));
        QCOMPARE(portByPort.err, atOnce.err);
    }
};

HB362_QTEST(FloodScanTest)
#include "flood_scan_test.moc"
