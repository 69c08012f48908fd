// The waits: their lengths, their wake-up on ResponseBuffer growth, nesting.
#include "serial/receive_buffers.h"
#include "serial/waits.h"

#include "gtest_qt_print.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hb362;

namespace {

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

TEST(Waits, DelayMsReturnsAfterMoreThanItsTime) {
    for (int ms : {0, 1, 2, 15, 100}) {
        QElapsedTimer t;
        t.start();
        DelayMs(ms);
        const double took = msSince(t);
        EXPECT_GT(took, ms) << ms;
        EXPECT_LT(took, ms + 40) << ms;
    }
}

TEST(Waits, RoundsWithNothingArrivingRunOutBetweenOneAndTwoSeconds) {
    ReceiveBuffers buffers;
    QElapsedTimer t;
    t.start();
    fundelay(buffers, 1000);
    EXPECT_GE(msSince(t), 1000);
    EXPECT_LE(msSince(t), 2000);

    t.start();
    fundelay_len(buffers, 10, 2);
    EXPECT_GE(msSince(t), 10);
    EXPECT_LE(msSince(t), 30);
}

TEST(Waits, OneRoundPassesEvenWhenTheConditionAlreadyHolds) {
    ReceiveBuffers buffers;
    buffers.appendResponse("\x66");
    QElapsedTimer t;
    t.start();
    fundelay(buffers, 1000);
    EXPECT_GT(msSince(t), 1);
    EXPECT_LT(msSince(t), 20);

    t.start();
    fundelay_len(buffers, 1000, 2);
    EXPECT_GT(msSince(t), 1);
    EXPECT_LT(msSince(t), 20);

    t.start();
    waitRounds(buffers, 0, [] { return true; });
    EXPECT_LT(msSince(t), 1) << "zero rounds wait for nothing";
}

// Bytes appended by a timer stand in for the receive handling.
TEST(Waits, LengthWaitReturnsWhenTheLastDigitArrivesAndNotBefore) {
    ReceiveBuffers buffers;
    QElapsedTimer t;
    double filledAt = -1;
    QTimer::singleShot(30, [&] { buffers.appendResponse(QByteArray(495, '\0')); });
    QTimer::singleShot(60, [&] {
        buffers.appendResponse(QByteArray(1, '\0'));
        filledAt = msSince(t);
    });
    t.start();
    fundelay_len(buffers, 1000, 992);
    const double returnedAt = msSince(t);
    ASSERT_GT(filledAt, 0) << "returned at 495 bytes";
    EXPECT_LT(returnedAt - filledAt, 10);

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
    double innerReturnedAt = -1;
    QTimer::singleShot(10, [&] {
        // A handler reached from inside the outer wait waits again.
        fundelay(buffers, 1000);
        innerReturnedAt = msSince(t);
    });
    QTimer::singleShot(40, [&] { buffers.appendResponse("\x01\x02"); });
    t.start();
    fundelay_len(buffers, 1000, 4);
    const double outerReturnedAt = msSince(t);
    EXPECT_GT(innerReturnedAt, 39);
    EXPECT_LT(innerReturnedAt, 60);
    EXPECT_GE(outerReturnedAt, innerReturnedAt);
    EXPECT_LT(outerReturnedAt, innerReturnedAt + 10);

    // The inner wait ran out on its own deadline, later than the outer's condition.
    buffers.clearResponse();
    QTimer::singleShot(5, [&] {
        DelayMs(200);
        innerReturnedAt = msSince(t);
    });
    QTimer::singleShot(20, [&] { buffers.appendResponse("\x01\x02"); });
    t.start();
    fundelay_len(buffers, 1000, 4);
    EXPECT_GT(innerReturnedAt, 200);
    EXPECT_LT(msSince(t), 1000) << "the outer wait ends once the inner one returns";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
