// The provisioning station's core against several simulated controllers at once, each
// on a pseudo-terminal of its own.
#include "files.h"
#include "gtest_qt_print.h"
#include "params/code_text.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/set_compare.h"
#include "params/station_log.h"
#include "protocol/station.h"
#include "sample_sets.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace hb362;
using hb362::test::SimProcess;
using hb362::test::TempWorkDir;

namespace {

// A room type's set: the set away from the start values with odd digit counts. The VOD
// rate stays 9600, where the simulator answers, and page 2 entry 1 stays empty, where
// --corrupt-keep writes EE.
ParameterValues templateSet() {
    ParameterValues v = test::nonDefaultSet();
    v.baudRates[1] = "9600";
    v.code(1, 2) = "";
    v.code(3, 4) = "1";     // kept as 01
    v.code(4, 4) = "0a0b1"; // kept as 0A 0B 01
    return v;
}

// The station with its signals gathered, waited on with local event loops.
struct StationRun {
    explicit StationRun(const ParameterValues& values, const QString& log = QString())
        : station(values, QStringLiteral("room-a.HB362"), {}) {
        if (!log.isEmpty()) {
            QString why;
            EXPECT_TRUE(station.openLog(log, &why)) << why.toStdString();
        }
        QObject::connect(&station, &Station::controllerFinished,
                         [this](const StationResult& r, bool written, const QString&) {
                             results.push_back(r);
                             EXPECT_TRUE(written);
                         });
        QObject::connect(&station, &Station::portChanged,
                         [this](int port, const PortState& s) { phases[port].push_back(s.phase); });
        QObject::connect(&station, &Station::stopped, [this] { stopped = true; });
    }
    ~StationRun() {
        station.stop();
        waitUntil([this] { return stopped; }, 20000);
    }
    template <typename Done> bool waitUntil(Done done, int timeoutMs) {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        tick.start(20);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        if (!done())
            loop.exec();
        return done();
    }
    bool waitForResults(size_t n, int timeoutMs = 30000) {
        return waitUntil([&] { return results.size() >= n; }, timeoutMs);
    }
    const StationResult* resultOf(int port) const {
        for (const StationResult& r : results) {
            if (r.port == port)
                return &r;
        }
        return nullptr;
    }

    Station station;
    std::vector<StationResult> results;
    std::map<int, std::vector<PortState::Phase>> phases;
    bool stopped = false;
};

} // namespace

TEST(Station, ProvisionsEveryPortAtOnceAndNamesEachFailure) {
    TempWorkDir dir;
    const QString received = dir.filePath("received.HB362");
    SimProcess good, refusing, forgetful;
    ASSERT_TRUE(good.start({"--save-received", received}));
    ASSERT_TRUE(refusing.start({"--nak-block", "3"}));
    ASSERT_TRUE(forgetful.start({"--corrupt-keep", "2", "--baud", "2400"}));
    const ParameterValues values = templateSet();
    const QString log = dir.filePath("log.csv");

    StationRun run(values, log);
    run.station.start({{1, good.device()}, {2, refusing.device()}, {3, forgetful.device()}});
    ASSERT_TRUE(run.waitForResults(3));

    const StationResult* ok = run.resultOf(1);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok()) << failureText(*ok).toStdString();
    EXPECT_EQ(ok->baud, u"9600");
    EXPECT_EQ(ok->version, u"V1.0");
    ASSERT_GE(good.waitForLog("EV saved"), 0);
    // Byte for byte what the template means, as the controller keeps it.
    const QByteArray expected = *toGbk(composeParameterFile(storedForm(values)));
    const QByteArray got = test::readBytes(received);
    qsizetype at = 0;
    while (at < qMin(expected.size(), got.size()) && expected[at] == got[at])
        ++at;
    EXPECT_EQ(at, expected.size())
        << "first difference: expected \"" << expected.mid(at, 40).toStdString() << "\" got \""
        << got.mid(at, 40).toStdString() << "\"";
    EXPECT_EQ(got.mid(expected.size()), "\r\n"); // the file's closing empty line

    const StationResult* refused = run.resultOf(2);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->failure, StationResult::Failure::DownloadBlock);
    EXPECT_EQ(refused->page, 3);
    EXPECT_EQ(failureText(*refused), u"page 3 (中控串口到VOD) not acknowledged");

    const StationResult* differs = run.resultOf(3);
    ASSERT_TRUE(differs);
    EXPECT_EQ(differs->baud, u"2400");
    EXPECT_EQ(differs->failure, StationResult::Failure::Differs);
    ASSERT_EQ(differs->differences.size(), 1);
    EXPECT_EQ(differs->differences[0].page, 2);
    EXPECT_EQ(differs->differences[0].entry, 1);
    EXPECT_EQ(differs->differences[0].actual, u"EE ");

    // Every controller gets the release, twice, once its result stands.
    for (SimProcess* sim : {&good, &refusing, &forgetful})
        EXPECT_TRUE(run.waitUntil([&] { return sim->countLog("RX F5 04 ") == 2; }, 5000));

    // The log: a mark, the header and one row per controller, nothing else.
    const QByteArray bytes = test::readBytes(log);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"time\",\"port\",\"device\""));
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    ASSERT_EQ(lines.size(), 5); // header, three rows, and the empty rest
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_TRUE(bytes.contains(",\"room-a.HB362\",\"" + ok->sha256.toLatin1() + "\",\"ok\","));
    EXPECT_TRUE(bytes.contains("\"failed: page 3 (" + QStringLiteral("中控串口到VOD").toUtf8() +
                               ") not acknowledged\""));
    EXPECT_TRUE(bytes.contains(") entry 1: expected \"\"\"\" got \"\"EE \"\"\""));
}

TEST(Station, AControllerLeftConnectedOnceAndASwapOnceMore) {
    TempWorkDir dir;
    // The next controller on the bench holds a set of its own.
    ParameterValues other;
    other.code(1, 1) = "99 ";
    ASSERT_TRUE(test::writeBytes(dir.filePath("other.HB362"), *toGbk(composeParameterFile(other))));
    SimProcess sim;
    ASSERT_TRUE(sim.start());
    StationRun run(templateSet());
    run.station.start({{1, sim.device()}});
    ASSERT_TRUE(run.waitForResults(1));
    EXPECT_TRUE(run.results[0].ok());

    // Left on the bench it answers every presence probe, and is not written again.
    const int mark = sim.mark();
    run.waitUntil([] { return false; }, 3500);
    EXPECT_GE(sim.countLog("RX F5 F8 F6 06 00 FF FA F5 F0 ", mark), 2);
    EXPECT_EQ(sim.countLog("RX F5 08 "), 1);
    EXPECT_EQ(run.results.size(), 1u);

    // Unplugged (silent) and another one plugged in: provisioned once more.
    ASSERT_TRUE(sim.command("silent on"));
    ASSERT_TRUE(
        run.waitUntil([&] { return run.phases[1].back() == PortState::Phase::Waiting; }, 15000));
    ASSERT_TRUE(sim.command("load " + dir.filePath("other.HB362")));
    ASSERT_TRUE(sim.command("silent off"));
    ASSERT_TRUE(run.waitForResults(2));
    EXPECT_TRUE(run.results[1].ok());
    EXPECT_EQ(sim.countLog("RX F5 08 "), 2);
}

TEST(Station, StopReleasesAControllerInTheMiddleOfADownload) {
    SimProcess sim;
    // Slow answers: the stop comes while the blocks are still going out.
    ASSERT_TRUE(sim.start({"--pace"}));
    StationRun run(templateSet());
    run.station.start({{1, sim.device()}});
    ASSERT_GE(sim.waitForLog("EV download announced", 15000), 0);
    run.station.stop();
    ASSERT_TRUE(run.waitUntil([&] { return run.stopped; }, 30000));
    // The transfer was finished, not cut, and the controller released.
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].failure, StationResult::Failure::Interrupted);
    EXPECT_EQ(sim.countLog("EV download complete"), 1);
    EXPECT_EQ(sim.countLog("RX F5 04 "), 2);
    EXPECT_EQ(run.phases[1].back(), PortState::Phase::Stopped);
}
