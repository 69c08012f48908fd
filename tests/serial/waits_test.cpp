// The waits: their lengths, their wake-up on ResponseBuffer growth, nesting.
#include "events.h"
#include "serial/receive_buffers.h"
#include "serial/waits.h"

#include "gtest_qt_print.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::msSince;

namespace {

using test::kLongRounds;
using test::kLongRoundsMs;

// Only the lower bounds are exact: how soon a wait wakes up after its time is a figure
// for the benchmarks, since a loaded machine may run the event loop late. Upper bounds
// here only tell a wait that ended on its condition from one that ran out.

TEST(Waits, DelayMsReturnsAfterMoreThanItsTime) {
    for (int ms : {0, 1, 2, 15, 100}) {
        QElapsedTimer t;
        t.start();
        DelayMs(ms);
        EXPECT_GT(msSince(t), ms) << ms;
    }
}

TEST(Waits, RoundsWithNothingArrivingRunOutAfterTheirCount) {
    ReceiveBuffers buffers;
    QElapsedTimer t;
    t.start();
    fundelay(buffers, 1000);
    EXPECT_GE(msSince(t), 1000);

    t.start();
    fundelay_len(buffers, 10, 2);
    EXPECT_GE(msSince(t), 10);
}

TEST(Waits, OneRoundPassesEvenWhenTheConditionAlreadyHolds) {
    ReceiveBuffers buffers;
    buffers.appendResponse("\x66");
    QElapsedTimer t;
    t.start();
    fundelay(buffers, kLongRounds);
    EXPECT_GT(msSince(t), 1);
    EXPECT_LT(msSince(t), kLongRoundsMs / 2);

    t.start();
    fundelay_len(buffers, kLongRounds, 2);
    EXPECT_GT(msSince(t), 1);
    EXPECT_LT(msSince(t), kLongRoundsMs / 2);

    // Zero rounds wait for nothing: not even pending events run.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waitRounds(buffers, 0, [] { return true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// Bytes appended by a timer stand in for the receive handling.
TEST(Waits, LengthWaitReturnsWhenTheLastDigitArrivesAndNotBefore) {
    ReceiveBuffers buffers;
    QElapsedTimer t;
    bool filled = false;
    QTimer::singleShot(30, [&] { buffers.appendResponse(QByteArray(495, '\0')); });
    QTimer::singleShot(60, [&] {
        buffers.appendResponse(QByteArray(1, '\0'));
        filled = true;
    });
    t.start();
    fundelay_len(buffers, kLongRounds, 992);
    EXPECT_TRUE(filled) << "returned at 495 bytes";
    EXPECT_LT(msSince(t), kLongRoundsMs / 2);

    // 495 bytes never satisfy 992 digits: the wait runs all its rounds.
    buffers.clearResponse();
    QTimer::singleShot(30, [&] { buffers.appendResponse(QByteArray(495, '\0')); });
    t.start();
    fundelay_len(buffers, 1000, 992);
    EXPECT_GE(msSince(t), 1000);
}

TEST(Waits, AWaitInsideAWaitEndsEachOnItsOwnTerms) {
    ReceiveBuffers buffers;
    QElapsedTimer t;
    QStringList order;
    QTimer::singleShot(10, [&] {
        // A handler reached from inside the outer wait waits again.
        order << "inner waits";
        fundelay(buffers, kLongRounds);
        order << "inner returned";
    });
    QTimer::singleShot(40, [&] {
        order << "bytes";
        buffers.appendResponse("\x01\x02");
    });
    t.start();
    fundelay_len(buffers, kLongRounds, 4);
    order << "outer returned";
    EXPECT_EQ(order, (QStringList{"inner waits", "bytes", "inner returned", "outer returned"}));
    EXPECT_LT(msSince(t), kLongRoundsMs / 2) << "both ended on their condition";

    // The inner wait ran out on its own deadline, later than the outer's condition;
    // the outer wait ends once the inner one returns.
    buffers.clearResponse();
    double innerReturnedAt = -1;
    QTimer::singleShot(5, [&] {
        DelayMs(200);
        innerReturnedAt = msSince(t);
    });
    QTimer::singleShot(20, [&] { buffers.appendResponse("\x01\x02"); });
    t.start();
    fundelay_len(buffers, kLongRounds, 4);
    EXPECT_GT(innerReturnedAt, 200);
    EXPECT_LT(msSince(t), kLongRoundsMs / 2);
}

} // namespace
