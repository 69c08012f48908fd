/*
 * Tests how the Controller handles received messages in its message buffer. Each DispatchMessages
 * call looks only at the first message, chosen by its two leading bytes, hands the rest of the
 * buffer on as that message's tail, and empties the buffer. FakeView turns every view call and
 * controller signal into an event string, so each test compares both what happened and in what
 * order. The tests also cover the receive timer and a download refused before anything is sent.
 */
#include "fake_view.h"
#include "protocol/controller.h"
#include "serial/byte_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace hb362;

namespace {
// Turns spaced hex text such as "F5 77 " into raw bytes.
QByteArray bytes(const char* byteText) {
    return byteTextToBytes(QString::fromLatin1(byteText));
}
} // namespace

class Dispatch : public ::testing::Test {
  protected:
    ParameterSet set;
    FakeView view;
    // Built after set and view, which it is given, since members start in declaration order.
    Controller controller{set, view};
    void SetUp() override { view.attach(controller); }
};

TEST_F(Dispatch, RecognisesTheFirstMessageOfABurstOnly) {
    // A second message in the same burst only lengthens the first one's tail, as the F5 77 11 F5
    // 88 22 row shows. A burst without F5, one with an unknown second byte, or a lone F5 raises
    // nothing.
    const std::vector<std::pair<const char*, QStringList>> table{
        {"F5 77 01 FE 12 ED ", {"ir 01 FE 12 ED "}},
        {"F5 77 ", {"ir "}},
        {"F5 88 0A 0B ", {"wall 0A 0B "}},
        {"F5 77 11 F5 88 22 ", {"ir 11 F5 88 22 "}},
        {"88 00 ", {}},
        {"F5 99 01 ", {}},
        {"F5 ", {}},
    };
    for (const auto& [received, expected] : table) {
        view.events.clear();
        controller.buffers().appendMessage(bytes(received));
        controller.DispatchMessages();
        EXPECT_EQ(view.events, expected) << received;
        // Every row, recognised or not, must leave the buffer empty.
        EXPECT_TRUE(controller.buffers().MessageBuffer().isEmpty()) << received;
    }
}

TEST_F(Dispatch, VersionReplyIsShownAndStartsTheUpload) {
    // Nothing answers on a closed port, so the upload fails once its wait runs out.
    controller.buffers().appendMessage(bytes("F5 BB 56 31 2E 30 7F A4 "));
    controller.DispatchMessages();
    // The bytes after F5 BB become the version text, one character per byte. The upload that
    // follows locks the controls, fails with no port open, and unlocks them.
    EXPECT_EQ(view.events,
              (QStringList{"version V1.0\x7F¤", "lock 1", "message 上传失败", "lock 0"}));
    EXPECT_TRUE(controller.buffers().MessageBuffer().isEmpty());

    view.events.clear();
    controller.buffers().appendMessage(bytes("F5 BB "));
    controller.DispatchMessages();
    // An empty version is still shown and still starts the upload, whose failure message comes
    // third.
    EXPECT_EQ(view.events.value(0), "version ");
    EXPECT_EQ(view.events.value(2), "message 上传失败");
}

TEST_F(Dispatch, IdleTimerWaitsWhileDisabledAndFiresOnceEnabled) {
    controller.setReceiveTimerEnabled(false);
    controller.buffers().appendMessage(bytes("F5 88 01 "));
    // What the main port does on every receive event.
    QMetaObject::invokeMethod(&controller.mainPort(), "bytesArrived");
    QElapsedTimer clock;
    clock.start();
    // Pumps events for 80 ms, so a pending timer would have had its chance to dispatch.
    while (clock.elapsed() < 80)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(view.events.isEmpty());
    controller.setReceiveTimerEnabled(true);
    clock.restart();
    while (view.events.isEmpty() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(view.events, QStringList{"wall 01 "});
}

TEST_F(Dispatch, DownloadRefusesAnUnsendableCodeBeforeSendingAnything) {
    set.ProtocolCodes(12, 3) = "01 0G";
    const TransferOutcome outcome = controller.WriteAllToController();
    // The code "01 0G" is not valid hex, so the download stops at page 3, entry 12, before locking
    // or writing anything.
    EXPECT_EQ(outcome.failure, TransferOutcome::Failure::Refused);
    EXPECT_EQ(outcome.page, 3);
    ASSERT_TRUE(view.refused);
    EXPECT_EQ(view.refused->page, 3);
    EXPECT_EQ(view.refused->entry, 12);
    EXPECT_EQ(view.events, QStringList{"refused"}); // no lock, no exchange, no other message
}
