// hb362-sim as the program sees it: through the real serial link on its pty.
#include "events.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "params/parameter_file.h"
#include "protocol/wire_commands.h"
#include "sample_sets.h"
#include "serial/byte_text.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "serial/waits.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include "gtest_qt_print.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::msSince;
using hb362::test::nonDefaultSet;
using hb362::test::SimProcess;
using hb362::test::TempWorkDir;
using hb362::test::waitFor;

namespace {

// Every test talks to the simulator through a Main link opened at 19200. link is declared after
// buffers, so it is constructed with buffers already in place.
class SimTest : public ::testing::Test {
  protected:
    void start(const QStringList& options = {}) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.start(options));
        ASSERT_TRUE(dir.setPort(1, sim.device()));
        link.setPortTable(dir.portTable());
        ASSERT_TRUE(link.OpenPort(1, LineSettings{19200}));
        ASSERT_TRUE(link.isOpen());
    }
    // Sends and waits for `digits` digits (or the 1000 rounds).
    QString exchange(const QString& text, int digits) {
        buffers.clearResponse();
        link.SendHex(text);
        fundelay_len(buffers, 1000, digits);
        return buffers.takeResponse();
    }
    // The announce answer is collected in 100 ms. Each block then waits for one acknowledgement
    // byte, 2 digits. After a refusal, the remaining blocks each wait their full 1000 rounds and
    // add "".
    QString download(const ParameterValues& v) {
        QString answers = link.SendAndCollect("F5 08 ", 100);
        answers += exchange(buildSystemBlock(v), 2);
        for (int page = 1; page <= kPages; ++page)
            answers += exchange(buildPageBlock(v, page), 2);
        return answers;
    }

    TempWorkDir dir;
    SimProcess sim;
    ReceiveBuffers buffers;
    SerialLink link{buffers, SerialLink::Role::Main};
};

TEST_F(SimTest, UploadAnswersWithTheLoadedSetByteForByte) {
    const ParameterValues v = nonDefaultSet();
    ASSERT_TRUE(WriteTextFile(dir.filePath("set.HB362"), composeParameterFile(v)));
    start({"--load", dir.filePath("set.HB362")});

    // The received system-block text already matches buildSystemBlock's text, trailing blank
    // included.
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits), buildSystemBlock(v));
    for (int page = 1; page <= kPages; ++page)
        EXPECT_EQ(exchange("88 ", kBlockDigits), buildPageBlock(v, page) + u' ') << page;
    // After page 7, a further 88 gets no answer, and the simulator logs it as ignored.
    EXPECT_EQ(exchange("88 ", 2), "") << "seven pages, then nothing more";
    EXPECT_GE(sim.waitForLog("EV ignored 88 "), 0);
}

TEST_F(SimTest, BuiltInSampleHasCodesOnEveryPage) {
    // Without --load the simulator serves its built-in sample.
    start();
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits).size(), 3 * kBlockBytes);
    for (int page = 1; page <= kPages; ++page) {
        // parsePageBlock is given the text with its blanks removed. Each page must have more than
        // 40 non-empty codes.
        const auto codes = parsePageBlock(withoutBlanks(exchange("88 ", kBlockDigits)));
        EXPECT_GT(std::count_if(codes.begin(), codes.end(), [](auto& c) { return !c.isEmpty(); }),
                  40)
            << page;
        if (page == 1) {
            EXPECT_EQ(codes[0], "0A 0B ");
        }
    }
    // Its file holds the code as it was typed.
    ASSERT_TRUE(sim.command("save " + dir.filePath("sample.HB362")));
    ParameterValues saved;
    ASSERT_EQ(readParameterFileAt(dir.filePath("sample.HB362"), saved), LoadStatus::Ok);
    // The uploaded code comes back normalised, while the saved file keeps the mixed case and
    // spacing as they were typed.
    EXPECT_EQ(saved.code(1, 1), "0a 0B");
}

TEST_F(SimTest, DownloadIsAcknowledgedKeptAndSaved) {
    start({"--save-received", dir.filePath("got.HB362")});
    const ParameterValues v = nonDefaultSet();
    // The announce is answered 08, and the system block and each of the seven pages 88.
    EXPECT_EQ(download(v), "08 88 88 88 88 88 88 88 88 ");
    ASSERT_GE(sim.waitForLog("EV saved"), 0);
    ParameterValues got;
    ASSERT_EQ(readParameterFileAt(dir.filePath("got.HB362"), got), LoadStatus::Ok);
    EXPECT_EQ(got, v);

    // What it was sent is what it uploads from now on.
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits), buildSystemBlock(v));
    EXPECT_EQ(exchange("88 ", kBlockDigits), buildPageBlock(v, 1) + u' ');
}

TEST_F(SimTest, RefusedBlockEndsTheDownloadAndTheSimulatorListensAgain) {
    start();
    ASSERT_TRUE(sim.command("nak-block 3"));
    // Pages 1 and 2 are acknowledged and page 3 is answered 00. Pages 4 to 7 are still sent by
    // download() and get nothing.
    EXPECT_EQ(download(nonDefaultSet()), "08 88 88 88 00 ");
    EXPECT_GE(sim.waitForLog("EV page 3 refused"), 0);
    // The simulator answers a version request normally right after the refused download.
    EXPECT_EQ(link.SendAndCollect("F5 BB ", 100), "F5 BB 56 31 2E 30 ");
}

// The simulator reads blocks with a codec of its own: a block the program got wrong
// is refused as the controller would refuse it, whatever the program's decoder says.
TEST_F(SimTest, ABlockWithAWrongChecksumOrHeaderIsRefused) {
    start({"--save-received", dir.filePath("got.HB362")});
    const ParameterValues v = nonDefaultSet();
    struct Case {
        const char* what;
        int block;    // 0 the system block, 1..7 a page
        int byte;     // which byte is spoiled
        bool sumKept; // the checksum made to fit the spoiled byte
        const char* log;
    };
    // A byte is spoiled by adding 1, wrapping past 0xFF. Byte 495 is the checksum, so spoiling it
    // alone, or spoiling a data byte without fixing the sum, gives a checksum refusal. Spoiling
    // header byte 1 and raising the sum by the same 1 gets past the checksum, so the header is
    // what is refused.
    const Case cases[] = {
        {"system block checksum", 0, 495, false, "EV system block refused: a wrong checksum"},
        {"page 4 checksum", 4, 495, false, "EV page 4 refused: a wrong checksum"},
        {"page 2 count byte", 2, 9, false, "EV page 2 refused: a wrong checksum"},
        {"system block header", 0, 1, true, "EV system block refused: a wrong header"},
    };
    for (const Case& c : cases) {
        const int mark = sim.mark();
        QString answers = link.SendAndCollect("F5 08 ", 100);
        // Blocks before the spoiled one go out intact and are acknowledged 88 each.
        for (int block = 0; block <= c.block; ++block) {
            QByteArray bytes =
                byteTextToBytes(block == 0 ? buildSystemBlock(v) : buildPageBlock(v, block));
            if (block == c.block) {
                bytes[c.byte] = char(bytes[c.byte] + 1);
                if (c.sumKept)
                    bytes[495] = char(bytes[495] + 1);
            }
            answers += exchange(bytesToByteText(bytes), 2);
        }
        // For the system block this is "08 00 ", for page 4 "08 88 88 88 88 00 ".
        EXPECT_EQ(answers, "08 " + QString("88 ").repeated(c.block) + "00 ") << c.what;
        EXPECT_GE(sim.waitForLog(c.log, 5000, mark), 0) << c.what;
        // The count covers the whole log, so none of the refused cases ever reached completion.
        EXPECT_EQ(sim.countLog("EV download complete"), 0) << c.what;
    }
    // It listens again, and a whole download is kept.
    EXPECT_EQ(download(v), "08 88 88 88 88 88 88 88 88 ");
    ASSERT_GE(sim.waitForLog("EV saved"), 0);
}

TEST_F(SimTest, MisbehavioursSwitchedAtRunTime) {
    start();
    const struct {
        const char* command;
        QString request;
        QString answer; // within 300 ms
    } cases[] = {
        {"nak-announce", "F5 08 ", "00 "},
        {"noise", "F5 BB ", "06 66 F5 BB 56 31 2E 30 "},
        {"silent", "F5 BB ", ""},
        {"version X 2", "F5 BB ", "F5 BB 58 20 32 "},
        {"baud 19200", commands::kProbe, "66 "},
    };
    // Each command is tried alone, then cleared with "normal" so it cannot affect the next case.
    for (const auto& c : cases) {
        ASSERT_TRUE(sim.command(c.command)) << c.command;
        EXPECT_EQ(link.SendAndCollect(c.request, 300), c.answer) << c.command;
        ASSERT_TRUE(sim.command("normal"));
    }

    ASSERT_TRUE(sim.command("long-block 0"));
    // Asking for 10 digits more than a block keeps the wait from stopping at 496 bytes, so the one
    // extra byte is caught.
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits + 10).size(), 3 * (kBlockBytes + 1));
    ASSERT_TRUE(sim.command("long-block off"));
    ASSERT_TRUE(sim.command("short-block 0"));
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits).size(), 3 * (kBlockBytes - 1));
}

TEST_F(SimTest, DelayedAnswersComeLate) {
    start({"--delay", "200"});
    // The answer comes 200 ms late, after the 100 ms collection has given up.
    EXPECT_EQ(link.SendAndCollect("F5 BB ", 100), "");
    fundelay(buffers, 1000);
    // The late answer lands in the response text, where a later wait finds it.
    EXPECT_EQ(buffers.ResponseBuffer(), "F5 BB 56 31 2E 30 ");
}

TEST_F(SimTest, PacedOutputTakesTheTimeOfTheLine) {
    start({"--pace"});
    // 496 bytes of 11 bits at 19200 baud: 284 ms.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(exchange("F5 09 ", kBlockDigits).size(), 3 * kBlockBytes);
    const double paced = msSince(t);
    // The margin below the computed 284 ms allows for timing jitter.
    EXPECT_GT(paced, 250);

    // Unpaced, the same block comes faster than the line could carry it.
    ASSERT_TRUE(sim.command("pace off"));
    t.start();
    EXPECT_EQ(exchange("88 ", kBlockDigits).size(), 3 * kBlockBytes);
    EXPECT_LT(msSince(t), paced);
}

TEST_F(SimTest, ReportsAndCommandErrors) {
    start();
    // The simulator sends these reports unasked. They are checked in the message text, which a
    // Main link fills.
    ASSERT_TRUE(sim.command("ir 1C"));
    ASSERT_TRUE(sim.command("wall 0a0B"));
    const QString reports = "F5 77 1C F5 88 0A 0B ";
    ASSERT_TRUE(waitFor([&] { return buffers.MessageBuffer().size() >= reports.size(); }, 5000))
        << buffers.MessageBuffer().toStdString();
    EXPECT_EQ(buffers.MessageBuffer(), reports);

    // Each malformed, unknown or out-of-range command is refused with an error text. short-block 8
    // is past the last of blocks 0 to 7.
    for (const char* bad : {"ir zz", "wall 123", "bogus", "short-block 8", "delay soon", "save"}) {
        EXPECT_FALSE(sim.command(bad)) << bad;
        EXPECT_FALSE(sim.lastError().isEmpty()) << bad;
    }
}

TEST_F(SimTest, AnyBytesLeaveItWorking) {
    start();
    // A fixed seed makes the noise the same on every run.
    QRandomGenerator random(362);
    QString noise;
    for (int i = 0; i < 20000; ++i)
        noise += QStringLiteral("%1 ").arg(random.bounded(256), 2, 16, QChar(u'0'));
    // Fragments of commands as well, among them an unfinished probe.
    noise += "F5 F5 F8 F6 06 00 88 F5 ";
    link.SendHex(noise);
    // Whatever state the noise left, a download it started is given up when it stalls.
    DelayMs(2300);
    buffers.clearResponse();
    // The response is cleared first, so only the answer to this request is compared.
    EXPECT_EQ(link.SendAndCollect("F5 BB ", 100), "F5 BB 56 31 2E 30 ");
    EXPECT_TRUE(sim.stop());
}

// --link creates a symbolic link to the pseudo-terminal, and the simulator removes it when SIGTERM
// ends it with exit code 0.
TEST(SimLifecycle, LinkSignalsAndEndOfInput) {
    TempWorkDir dir;
    const QString linkPath = dir.filePath("ttyHB362");
    {
        SimProcess sim;
        ASSERT_TRUE(sim.start({"--link", linkPath}));
        EXPECT_EQ(QFileInfo(linkPath).symLinkTarget(), sim.device());
        sim.process().terminate(); // SIGTERM
        ASSERT_TRUE(sim.process().waitForFinished(3000));
        EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sim.process().exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(linkPath)) << "the link goes with the simulator";
    }
    {
        SimProcess sim;
        ASSERT_TRUE(sim.start());
        // Closing the simulator's standard input also ends it, with exit code 0.
        sim.process().closeWriteChannel();
        ASSERT_TRUE(sim.process().waitForFinished(3000));
        EXPECT_EQ(sim.process().exitCode(), 0);
    }
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {{{"--help"}, 0},
                 {{"--bogus"}, 2},
                 {{"--load", dir.filePath("missing.HB362")}, 2},
                 {{"--short-block", "9"}, 2}};
    for (const auto& c : cases) {
        QProcess p;
        p.start(HB362_SIM_PATH, c.args);
        ASSERT_TRUE(p.waitForFinished(3000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
    }
}

} // namespace
