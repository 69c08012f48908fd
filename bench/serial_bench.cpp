// Measures the serial link against hb362-sim on a pseudo-terminal: CPU used while
// a wait idles, how soon a length wait returns after the last byte of a block, and
// the cost per byte of large bursts. Prints a table.
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "serial/waits.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace hb362;

namespace {

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void row(const char* what, const QString& value, const char* note = "") {
    std::printf("| %-44s | %18s | %-26s |\n", what, value.toUtf8().constData(), note);
}

template <typename F> void idleCpu(const char* what, F wait) {
    QElapsedTimer wall;
    const double cpu0 = cpuMs();
    wall.start();
    wait();
    const double cpu = cpuMs() - cpu0;
    const double ms = wall.nsecsElapsed() / 1e6;
    row(what, QStringLiteral("%1 % of a core").arg(100.0 * cpu / ms, 0, 'f', 2),
        QStringLiteral("%1 ms wall").arg(ms, 0, 'f', 0).toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 50;

    test::TempWorkDir dir;
    test::SimProcess sim;
    // Each step needs the one before it: the simulator must be running before its pseudo-terminal
    // device can be entered as port 1 in the folder's port table, which the link is given next.
    if (!dir.isValid() || !sim.start({"--log", "/dev/null"}) || !dir.setPort(1, sim.device())) {
        std::fprintf(stderr, "serial_bench: cannot start hb362-sim\n");
        return 1;
    }
    ReceiveBuffers buffers;
    SerialLink link(buffers, SerialLink::Role::Main);
    link.setPortTable(dir.portTable());
    link.OpenPort(1, LineSettings{19200});
    if (!link.isOpen()) {
        std::fprintf(stderr, "serial_bench: %s\n", qPrintable(link.lastOpenError()));
        return 1;
    }

    // The column widths here are those that row pads to, with each dash rule two characters wider
    // to cover the blanks beside the bars.
    std::printf("| %-44s | %18s | %-26s |\n", "measure", "value", "");
    std::printf("|%s|%s|%s|\n", QByteArray(46, '-').constData(), QByteArray(20, '-').constData(),
                QByteArray(28, '-').constData());

    // These two rows measure idle waits: DelayMs with the port open, and fundelay on the receive
    // buffers while the simulator sends nothing.
    idleCpu("CPU during DelayMs(1000), port open", [] { DelayMs(1000); });
    idleCpu("CPU during fundelay(1000), nothing arrives", [&] { fundelay(buffers, 1000); });

    // From the arrival of the last byte of a 496-byte block to fundelay_len returning.
    QElapsedTimer clock;
    clock.start();
    qint64 lastByteAt = -1;
    // Records the moment the response first reaches 992 digits, two hex digits per byte of a
    // 496-byte block; later growth leaves the time alone until a round resets lastByteAt to -1.
    QObject::connect(&buffers, &ReceiveBuffers::responseGrew, [&] {
        if (lastByteAt < 0 && buffers.responseDigits() >= 992)
            lastByteAt = clock.nsecsElapsed();
    });
    // Each round clears the response, sends F5 09 and waits up to 1000 for 992 digits; the gap
    // from the last byte to the return goes into us. A round whose block never completes leaves
    // lastByteAt at -1 and adds no sample. The simulator is set back to normal with pacing off
    // after every run.
    auto latency = [&](const char* what, const char* simSetting, int blocks) {
        sim.command(QString::fromLatin1(simSetting));
        std::vector<double> us;
        for (int i = 0; i < blocks; ++i) {
            buffers.clearResponse();
            lastByteAt = -1;
            link.SendHex("F5 09 ");
            fundelay_len(buffers, 1000, 992);
            const qint64 returned = clock.nsecsElapsed();
            if (lastByteAt >= 0)
                us.push_back((returned - lastByteAt) / 1e3);
        }
        sim.command("normal");
        sim.command("pace off");
        std::sort(us.begin(), us.end());
        if (us.empty()) {
            row(what, QStringLiteral("no block came"));
            return;
        }
        // The median is the middle element of the sorted samples, for 50 samples us[25], and the
        // maximum is the last one.
        row(what, QStringLiteral("%1 us median").arg(us[us.size() / 2], 0, 'f', 1),
            QStringLiteral("max %1 us, %2 blocks")
                .arg(us.back(), 0, 'f', 1)
                .arg(us.size())
                .toUtf8()
                .constData());
    };
    latency("block -> fundelay_len, answer 5 ms late", "delay 5", rounds);
    // A paced block takes far longer to arrive, so this run uses a fifth of the rounds, but never
    // fewer than 3.
    latency("block -> fundelay_len, paced at 19200 baud", "pace on", qMax(rounds / 5, 3));
    latency("block -> fundelay_len, answer at once (*)", "normal", rounds);

    // Bursts: wall time from the first read to the last one, per byte after the
    // first read; CPU time of this process for the whole burst, per byte.
    for (int size : {1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18, 1 << 20}) {
        buffers.clearResponse();
        buffers.clearMessage();
        // first is the time of the first growth and firstDigits the digit count it brought; last
        // is the time the response first holds 2 * size digits, one pair per byte.
        qint64 first = -1, last = -1, firstDigits = 0;
        auto c = QObject::connect(&buffers, &ReceiveBuffers::responseGrew, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (first < 0) {
                first = now;
                firstDigits = buffers.responseDigits();
            }
            if (buffers.responseDigits() >= 2 * qint64(size) && last < 0)
                last = now;
        });
        // The CPU span covers the burst command as well as the wait for every byte.
        const double cpu0 = cpuMs();
        sim.command(QStringLiteral("burst %1").arg(size));
        waitRounds(buffers, 40000, [&] { return buffers.responseDigits() >= 2 * qint64(size); });
        const double cpu = cpuMs() - cpu0;
        QObject::disconnect(c);
        const QByteArray label =
            QStringLiteral("burst of %1 KiB, per byte").arg(size / 1024).toUtf8();
        if (last < 0) {
            row(label.constData(), QStringLiteral("incomplete"));
            continue;
        }
        // Only the bytes after the first read count for wall time: with size 1024 and 200 digits
        // in the first read, 924 bytes remain, so (last - first) / 924. When the first read
        // brought everything, after is 0 and "one read" is shown.
        const qint64 after = size - firstDigits / 2;
        const QString wall =
            after > 0 ? QStringLiteral("%1 ns wall").arg(double(last - first) / after, 0, 'f', 1)
                      : QStringLiteral("one read");
        row(label.constData(), wall,
            QStringLiteral("%1 ns CPU").arg(cpu * 1e6 / size, 0, 'f', 1).toUtf8().constData());
    }
    std::printf("(*) the whole block is there within the first round, which always passes\n");
    link.close();
    sim.stop();
    return 0;
}
