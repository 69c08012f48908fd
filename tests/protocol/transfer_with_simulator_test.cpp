// Uploads and downloads over the real serial stack against hb362-sim.
#include "fake_view.h"
#include "gtest_qt_print.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "params/parameter_file.h"
#include "protocol/controller.h"
#include "sample_sets.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::SimProcess;
using hb362::test::TempWorkDir;

namespace {

// Every byte the simulator received after log line `from`, as byte text.
QString received(const SimProcess& sim, int from) {
    // Concatenates the remainder of each "RX " log line from index `from` onward. Since every byte
    // appears as two digits and a blank, the text's size divided by 3 is the number of bytes the
    // simulator received.
    QString text;
    const QStringList log = sim.log();
    for (int i = from; i < log.size(); ++i) {
        if (log[i].startsWith("RX "))
            text += log[i].mid(3);
    }
    return text;
}

// Builds the same layout the simulator's RX lines use: each value becomes hexByte's text followed
// by a blank, so the result can be matched directly against received().
QString byteTextOf(std::vector<int> bytes) {
    QString text;
    for (int b : bytes)
        text += hexByte(b) + ' ';
    return text;
}

} // namespace

// Each test gets a temporary directory whose controller.HB362 holds test::nonDefaultSet(), which
// the simulator loads. The uploaded values can then be told apart from a fresh ParameterSet.
class Transfer : public ::testing::Test {
  protected:
    // The view is attached before anything runs, so every lock, page and message event of the test
    // is recorded. A failed ASSERT here stops the test before its body.
    void SetUp() override {
        view.attach(controller);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WriteTextFile(dir.filePath("controller.HB362"),
                                  composeParameterFile(test::nonDefaultSet())));
    }
    // Caller options come first and --load is always appended. ASSERTs in this void helper return
    // only from the helper, so a test calling it goes on after a failure and its later checks fail
    // too.
    void startSim(QStringList options = {}) {
        options << "--load" << dir.filePath("controller.HB362");
        ASSERT_TRUE(sim.start(options));
        ASSERT_TRUE(dir.setPort(1, sim.device()));
        // The main port as the connect sequence leaves it, without the version request.
        controller.mainPort().setPortTable(dir.portTable());
        // OpenPort is used rather than openMainPortAt, so no version request is sent and no upload
        // starts on its own.
        controller.mainPort().OpenPort(1, LineSettings{19200});
        ASSERT_TRUE(controller.mainPort().isOpen());
    }

    TempWorkDir dir;
    SimProcess sim;
    ParameterSet set;
    FakeView view;
    // Declared after set and view, so both exist when the Controller is constructed with
    // references to them.
    Controller controller{set, view};
};

TEST_F(Transfer, UploadTakesTheWholeSetAndShowsPageOne) {
    startSim();
    // The upload completes inside this call; its outcome and the set are checked straight after it
    // returns.
    const TransferOutcome outcome = controller.ReadAllFromController();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(set.values(), test::nonDefaultSet());
    // The view is locked around the whole transfer, and page 1 is shown before the success
    // message.
    EXPECT_EQ(view.events, (QStringList{"lock 1", "page 1", "message 上传成功", "lock 0"}));
}

// Unlike startSim, this goes through openMainPortAt. The connect sequence's version request,
// answered with V2.3, leads on to an upload without further calls.
TEST_F(Transfer, VersionReplyAfterConnectingStartsTheFirstUpload) {
    ASSERT_TRUE(sim.start({"--load", dir.filePath("controller.HB362"), "--version", "V2.3"}));
    ASSERT_TRUE(dir.setPort(1, sim.device()));
    controller.openMainPortAt(1);
    EXPECT_EQ(view.caption, "     已连接");
    QElapsedTimer clock;
    clock.start();
    // The upload runs on events, so they are pumped, in waits of at most 50 ms, until the success
    // message appears or 10 s pass.
    while (!view.messages.contains("上传成功") && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(view.events.contains("version V2.3"));
    EXPECT_EQ(set.values(), test::nonDefaultSet());
}

TEST_F(Transfer, DownloadSendsExactlyTheBlocksOfTheSet) {
    startSim();
    // Arguments are (entry, page). Entry 1 of page 1 is why the expected page-1 block below starts
    // 03 01 02 03.
    set.ProtocolCodes(1, 1) = "01 02 03";
    set.ProtocolCodes(2, 4) = "1c";
    set.ProtocolCodes(3, 7) = "123"; // odd digit count: 12 03, count 2
    // Snapshot used to show the download leaves the set unchanged.
    const ParameterValues before = set.values();
    // Log index from which received() reads, so bytes from before this download are ignored.
    const int from = sim.mark();

    const TransferOutcome outcome = controller.WriteAllToController();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(view.events, (QStringList{"lock 1", "message 下载成功！", "lock 0"}));
    EXPECT_EQ(set.values(), before) << "a download never changes the set on the PC";

    const QString wire = received(sim, from);
    // Nine given bytes, zero padding up to 495 bytes, then a final byte. 0xE6 is the low byte of
    // the nine bytes' sum 0x1E6.
    std::vector<int> system{0x88, 0x68, 0x66, 0x88, 0x01, 0x04, 0x01, 0x01, 0x01};
    system.resize(495, 0);
    system.push_back(0xE6);
    // Count 3, the three code bytes, padding, then 0x09, which equals 3+1+2+3.
    std::vector<int> page1{0x03, 0x01, 0x02, 0x03};
    page1.resize(495, 0);
    page1.push_back(0x09);
    EXPECT_TRUE(wire.startsWith("F5 08 " + byteTextOf(system) + byteTextOf(page1)));
    // Two announce bytes plus eight blocks (the system block and seven pages) of 496 bytes, at 3
    // characters each: 3 * 3970 = 11910.
    EXPECT_EQ(wire.size(), 3 * (2 + 8 * 496));
    // Entry 2 of page 4: count 1, the byte 1C, then zeros.
    EXPECT_TRUE(wire.contains("01 1C 00 00 00 00 00 00 00 "));
    EXPECT_TRUE(wire.contains("02 12 03 00 00 00 00 00 00 "));
}

TEST_F(Transfer, FailedUploadsLeaveWhatTheyHadNotReached) {
    struct Case {
        QString misbehaviour;
        int failedPage;
    };
    const std::vector<Case> cases{{"silent", 0},        {"short-block 0", 0}, {"long-block 0", 0},
                                  {"short-block 1", 1}, {"long-block 4", 4},  {"short-block 7", 7}};
    startSim();
    // A second link could not open the device while the fixture's link holds it.
    controller.mainPort().close(); // each case opens the port with a fresh set
    for (const Case& c : cases) {
        ParameterSet local;
        FakeView localView;
        Controller other(local, localView);
        localView.attach(other);
        other.mainPort().setPortTable(dir.portTable());
        other.mainPort().OpenPort(1, LineSettings{19200});
        ASSERT_TRUE(other.mainPort().isOpen());
        // Entry 7 of every page is marked "old", so the pages an upload overwrote can be told from
        // those it never reached.
        for (int page = 1; page <= kPages; ++page)
            local.ProtocolCodes(7, page) = "old";
        // "normal" first clears the previous case's misbehaviour before this case's is set.
        ASSERT_TRUE(sim.command("normal"));
        ASSERT_TRUE(sim.command(c.misbehaviour));

        const TransferOutcome outcome = other.ReadAllFromController();
        const std::string name = c.misbehaviour.toStdString();
        EXPECT_FALSE(outcome.ok()) << name;
        if (c.failedPage == 0) {
            EXPECT_EQ(outcome.failure, TransferOutcome::Failure::SystemBlock) << name;
        } else {
            EXPECT_EQ(outcome.failure, TransferOutcome::Failure::PageBlock) << name;
            EXPECT_EQ(outcome.page, c.failedPage) << name;
        }
        EXPECT_EQ(localView.messages, QStringList{"上传失败"}) << name;
        EXPECT_FALSE(localView.events.contains("page 1")) << name;
        // A failure on a page means the system block was already taken. BaudRates(1) and
        // serialFlag then hold nonDefaultSet's values instead of a fresh set's.
        const bool systemTaken = c.failedPage > 0;
        EXPECT_EQ(local.BaudRates(1), systemTaken ? "57600" : "1200") << name;
        EXPECT_EQ(local.serialFlag(), systemTaken ? 2 : 1) << name;
        for (int page = 1; page <= kPages; ++page) {
            // Pages before the failed one were taken, the failed one and later ones keep "old".
            // With failedPage 0, every page keeps "old".
            const QString expected =
                page < c.failedPage ? test::nonDefaultSet().code(7, page) : QString("old");
            EXPECT_EQ(local.ProtocolCodes(7, page), expected) << name << " page " << page;
        }
        other.mainPort().close();
        // Let the simulator give up on the rest of the upload before the next case.
        ASSERT_TRUE(sim.command("normal"));
    }
}

TEST_F(Transfer, FailedDownloadsStopSendingAtTheFirstBadAnswer) {
    using Failure = TransferOutcome::Failure;
    struct Case {
        QString misbehaviour;
        int blocksSent; // system block and pages after "F5 08 "
        Failure failure;
        int page;
    };
    // For nak-block 3 the system block and pages 1 to 3 go out, and sending stops once page 3 is
    // refused. Both an announce refusal and silence send only F5 08.
    const std::vector<Case> cases{{"nak-announce", 0, Failure::Announce, 0},
                                  {"nak-block 0", 1, Failure::SystemBlock, 0},
                                  {"nak-block 3", 4, Failure::PageBlock, 3},
                                  {"silent", 0, Failure::Announce, 0}};
    startSim();
    // One controller serves every case. Only the messages are cleared between cases; the recorded
    // events accumulate.
    for (const Case& c : cases) {
        ASSERT_TRUE(sim.command("normal"));
        ASSERT_TRUE(sim.command(c.misbehaviour));
        view.messages.clear();
        const int from = sim.mark();
        const TransferOutcome outcome = controller.WriteAllToController();
        const std::string name = c.misbehaviour.toStdString();
        EXPECT_EQ(outcome.failure, c.failure) << name;
        EXPECT_EQ(outcome.page, c.page) << name;
        EXPECT_EQ(view.messages, QStringList{"下载失败"}) << name;
        // Announce bytes plus whole blocks only, e.g. nak-block 3: 3 * (2 + 496 * 4) = 5958
        // characters.
        EXPECT_EQ(received(sim, from).size(), 3 * (2 + 496 * c.blocksSent)) << name;
    }
}

TEST_F(Transfer, RefusedDownloadSendsNothing) {
    startSim();
    // A code text the download refuses. The refusal reports page 6 and entry 9 before any byte is
    // sent.
    set.ProtocolCodes(9, 6) = "0x12";
    const int from = sim.mark();
    const TransferOutcome outcome = controller.WriteAllToController();
    EXPECT_EQ(outcome.failure, TransferOutcome::Failure::Refused);
    EXPECT_EQ(outcome.page, 6);
    // ASSERT, because refused is dereferenced on the next lines.
    ASSERT_TRUE(view.refused);
    EXPECT_EQ(view.refused->page, 6);
    EXPECT_EQ(view.refused->entry, 9);
    // Give a stray byte time to arrive before looking.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Not even the F5 08 announce reached the simulator.
    EXPECT_EQ(received(sim, from), "");
}
