// The serial link on a real pseudo-terminal against hb362-sim.
#include "events.h"
#include "protocol/wire_commands.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "serial/waits.h"
#include "sim_process.h"
#include "temp_work_dir.h"

#include "gtest_qt_print.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace hb362;
using hb362::test::msSince;
using hb362::test::SimProcess;
using hb362::test::TempWorkDir;

namespace {

// Port 1 is the simulator.
class LinkTest : public ::testing::Test {
  protected:
    // Port 1 of the work directory's table is mapped to the simulator's pseudo-terminal.
    void startSim(const QStringList& options = {}) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.start(options));
        ASSERT_TRUE(dir.setPort(1, sim.device()));
    }
    // The main port as the connect sequence opens it.
    void openMain(SerialLink& link, int baud = 19200) {
        link.setPortTable(dir.portTable());
        EXPECT_TRUE(link.OpenPort(1, LineSettings{baud}));
        ASSERT_TRUE(link.isOpen()) << link.lastOpenError().toStdString();
    }

    TempWorkDir dir;
    SimProcess sim;
    ReceiveBuffers buffers;
};

// A detection link configured and opened step by step. At 4800 the simulator logs the probe as not
// answered. At 9600 it replies 66 followed by the --probe-extra bytes.
TEST_F(LinkTest, ProbeIsAnsweredOnlyAtTheSimulatorsRate) {
    startSim({"--probe-extra", "01 02"});
    SerialLink link(buffers, SerialLink::Role::Detection);
    link.setPortTable(dir.portTable());
    link.setPortNumber(1);
    ASSERT_TRUE(link.setSettings(LineSettings{4800}));
    ASSERT_TRUE(link.open());

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(link.SendAndCollect(commands::kProbe, 300), "");
    // With no answer, SendAndCollect waits the whole 300 ms and returns "".
    EXPECT_GT(msSince(t), 300) << "the wait runs its full length";
    EXPECT_GE(sim.waitForLog("probe at 4800 not answered"), 0);

    // The new rate applies to the open port at once.
    ASSERT_TRUE(link.setSettings(LineSettings{9600}));
    EXPECT_EQ(link.SendAndCollect(commands::kProbe, 300), "66 01 02 ");
    // The collected reply is returned and removed from the response text.
    EXPECT_EQ(buffers.ResponseBuffer(), "") << "SendAndCollect leaves the text empty";
}

TEST_F(LinkTest, SendHexPutsExactlyTheseBytesOnTheWire) {
    startSim();
    SerialLink link(buffers, SerialLink::Role::Main);
    openMain(link);
    const struct {
        const char* text;
        const char* wire;
    } cases[] = {{"F5 04 ", "RX F5 04 "},
                 {"F5 04", "RX F5 04 "},
                 {"f5 0a ", "RX F5 0A "},
                 {"F5 4", "RX F5 04 "}};
    // Each wait starts at a fresh log mark, so an earlier case's RX line cannot satisfy it.
    for (const auto& c : cases) {
        const int from = sim.mark();
        link.SendHex(QString::fromLatin1(c.text));
        EXPECT_GE(sim.waitForLog(c.wire, 2000, from), 0) << c.text;
    }

    // "" sends nothing and lets no event run.
    bool ran = false;
    // The zero-delay timer only runs when something processes events. Whether it ran shows which
    // sends let events through: the empty one does not, the real one does.
    QTimer::singleShot(0, [&] { ran = true; });
    link.SendHex("");
    EXPECT_FALSE(ran);
    link.SendHex("F5 BB ");
    EXPECT_TRUE(ran) << "a send lets pending events run";
}

TEST_F(LinkTest, MainPortFeedsBothTextsDetectionPortOnlyTheResponse) {
    startSim();
    // Each role gets its own buffers, so the second pass does not see the first one's text.
    for (auto role : {SerialLink::Role::Main, SerialLink::Role::Detection}) {
        ReceiveBuffers texts;
        SerialLink link(texts, role);
        int events = 0;
        QObject::connect(&link, &SerialLink::bytesArrived, [&] { ++events; });
        openMain(link);
        ASSERT_TRUE(sim.command("raw 05 F5"));
        // Waits until 4 digits (the two raw bytes) have arrived, or 1000 rounds pass.
        fundelay_len(texts, 1000, 4);
        EXPECT_EQ(texts.ResponseBuffer(), "05 F5 ");
        // Only the Main role also copies incoming bytes into the message text.
        EXPECT_EQ(texts.MessageBuffer(), role == SerialLink::Role::Main ? "05 F5 " : "");
        EXPECT_GE(events, 1);
    }
}

TEST_F(LinkTest, LengthWaitStopsAtAWholeBlockAndNotAtOneByteLess) {
    startSim();
    SerialLink link(buffers, SerialLink::Role::Main);
    openMain(link);

    // A wait far longer than the block takes: it ends on the block, not on its deadline.
    QElapsedTimer t;
    // Cleared so that only the reply to this request counts toward the 992 digits, a whole
    // 496-byte block.
    buffers.clearResponse();
    t.start();
    link.SendHex("F5 09 ");
    fundelay_len(buffers, test::kLongRounds, 992);
    EXPECT_LT(msSince(t), test::kLongRoundsMs / 2);
    EXPECT_EQ(buffers.responseDigits(), 992);
    EXPECT_TRUE(buffers.ResponseBuffer().startsWith("88 68 66 88 "));

    // F5 09 brought the system block. The next 88 asks for page 1, which this command makes one
    // byte short: 990 digits never reach 992, so the wait runs out.
    ASSERT_TRUE(sim.command("short-block 1"));
    buffers.clearResponse();
    t.start();
    link.SendHex("88 ");
    fundelay_len(buffers, 1000, 992);
    EXPECT_GE(msSince(t), 1000);
    EXPECT_EQ(buffers.responseDigits(), 990);
}

// Under --pace the bytes trickle in. Each bytesArrived restarts the 30 ms single-shot timer, so it
// can only fire after the last gap longer than 30 ms.
TEST_F(LinkTest, TricklesUnder30msApartMakeTheIdleTimerFireOnce) {
    startSim({"--pace"});
    SerialLink link(buffers, SerialLink::Role::Main);
    openMain(link, 1200); // about 9 ms a byte
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(30);
    idle.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    int events = 0, fired = 0;
    QElapsedTimer t;
    t.start();
    double lastEventAt = 0, firedAt = 0;
    QObject::connect(&link, &SerialLink::bytesArrived, [&] {
        ++events;
        lastEventAt = msSince(t);
        idle.start();
    });
    QObject::connect(&idle, &QTimer::timeout, [&] {
        ++fired;
        firedAt = msSince(t);
    });

    ASSERT_TRUE(sim.command("raw 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"));
    DelayMs(500);
    // Sixteen bytes, 32 digits, all arrive within the 500 ms.
    EXPECT_EQ(buffers.responseDigits(), 32);
    EXPECT_GE(events, 6) << "the bytes came as a trickle";
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt - lastEventAt, 30);
}

// The simulator hangs up 100 ms into a wait for a block that never comes.
TEST_F(LinkTest, HangUpInTheMiddleOfAWait) {
    startSim();
    SerialLink link(buffers, SerialLink::Role::Main);
    openMain(link);
    int lost = 0;
    QObject::connect(&link, &SerialLink::portLost, [&] { ++lost; });

    QTimer::singleShot(100, [&] { EXPECT_TRUE(sim.command("hangup")); });
    QElapsedTimer t;
    t.start();
    fundelay_len(buffers, 1000, 992);
    // Losing the port does not end the wait early.
    EXPECT_GE(msSince(t), 1000) << "the wait runs out";
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(link.isOpen());

    // Sends on the lost port return without error. SendAndCollect gives "" and the simulator still
    // stops cleanly.
    link.SendHex("F5 09 ");
    EXPECT_EQ(link.SendAndCollect("F5 BB ", 100), "");
    EXPECT_TRUE(sim.stop());
}

TEST_F(LinkTest, OpenFailuresSayWhy) {
    startSim();
    ASSERT_TRUE(dir.setPort(2, dir.filePath("gone")));
    ASSERT_TRUE(dir.writeFile("locked", ""));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), QFile::Permissions()));
    ASSERT_TRUE(dir.setPort(3, dir.filePath("locked")));

    // Both links share one set of buffers. The first holds port 1, so the second's open of the
    // same number is refused as Busy.
    SerialLink first(buffers, SerialLink::Role::Main);
    SerialLink second(buffers, SerialLink::Role::Detection);
    openMain(first);
    second.setPortTable(dir.portTable());
    second.setPortNumber(1);
    EXPECT_FALSE(second.open());
    EXPECT_EQ(second.lastOpenFailure(), OpenFailure::Busy);

    const struct {
        int port;
        OpenFailure why;
    } cases[] = {{2, OpenFailure::NotFound},
                 {4, OpenFailure::NoDevice},
                 {21, OpenFailure::NoDevice},
                 {3, ::geteuid() == 0 ? OpenFailure::Other : OpenFailure::NoPermission}};
    for (const auto& c : cases) {
        second.setPortNumber(c.port);
        EXPECT_FALSE(second.open()) << c.port;
        EXPECT_EQ(second.lastOpenFailure(), c.why) << c.port;
        EXPECT_FALSE(second.lastOpenError().isEmpty()) << c.port;
    }

    // The connect sequence's open fails without a message, and the port stays closed.
    EXPECT_FALSE(second.OpenPort(4, LineSettings{19200}));
    EXPECT_FALSE(second.isOpen());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(second.SendAndCollect("F5 04 ", 100), "");
    EXPECT_GT(msSince(t), 100);

    // Once the first link lets go, the port opens.
    first.close();
    first.close(); // closing a closed port does no harm
    second.setPortNumber(1);
    EXPECT_TRUE(second.open());
    EXPECT_EQ(second.lastOpenFailure(), OpenFailure::None);
}

TEST_F(LinkTest, SettingsThePortRefuses) {
    startSim();
    SerialLink link(buffers, SerialLink::Role::Main);
    // As text() shows, the fields are rate, data bits and stop bits. A non-positive rate, 4 or 9
    // data bits, or 0 or 3 stop bits are each refused and leave the settings unchanged.
    const LineSettings bad[] = {{0, 8, 2},     {-9600, 8, 2}, {19200, 4, 2},
                                {19200, 9, 2}, {19200, 8, 0}, {19200, 8, 3}};
    for (const LineSettings& settings : bad)
        EXPECT_FALSE(link.setSettings(settings)) << settings.text().toStdString();
    // Nothing was accepted, so the link keeps its starting settings.
    EXPECT_EQ(link.settings().text(), "9600,n,8,2");
    EXPECT_TRUE(link.setSettings(LineSettings{57600, 8, 1}));
    EXPECT_EQ(link.settings().text(), "57600,n,8,1");
}

TEST_F(LinkTest, ABigBurstArrivesWholeAndInOrder) {
    startSim();
    SerialLink link(buffers, SerialLink::Role::Main);
    openMain(link);
    // The byte values run 0 to 255 over and over, so any loss or reordering shows in the
    // comparison.
    const int count = 100000; // far more than one read and than the input buffer
    // The burst may begin while the command is still being answered: the wait for it
    // starts before it is asked for, as a request's does, so nothing is trimmed.
    const ReceiveBuffers::RequestWaiting waiting(buffers);
    ASSERT_TRUE(sim.command(QStringLiteral("burst %1").arg(count)));
    // 100000 bytes are 200000 digits, with up to 10000 rounds to arrive.
    fundelay_len(buffers, 10000, 2 * count);
    QByteArray expected(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        expected[i] = char(i & 0xFF);
    EXPECT_EQ(buffers.responseDigits(), 2 * count);
    // Qt's space-separated upper-case hex plus a final blank is the byte-text layout. A plain
    // EXPECT_TRUE avoids printing a 300000-character text on failure.
    EXPECT_TRUE(buffers.ResponseBuffer() ==
                QString::fromLatin1(expected.toHex(' ').toUpper() + ' '));
    // A Main link copies every byte into the message text as well.
    EXPECT_EQ(buffers.MessageBuffer(), buffers.ResponseBuffer());
}

} // namespace
