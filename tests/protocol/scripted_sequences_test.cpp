// The protocol's transfers in process, against a scripted controller: what arrives and
// when, and what must go out, byte for byte and in order.
#include "fake_view.h"
#include "gtest_qt_print.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "protocol/controller.h"
#include "sample_sets.h"
#include "scripted_device.h"
#include "serial/byte_text.h"

#include <gtest/gtest.h>

using namespace hb362;
using hb362::test::ScriptedDevice;
using hb362::test::ScriptStep;
using Failure = TransferOutcome::Failure;

namespace {

// The controller's answers to an upload of v: the system block for "F5 09 ", then one
// page block for each "88 "; `lastPage` pages are answered.
QList<ScriptStep> uploadScript(const ParameterValues& v, int lastPage = kPages) {
    QList<ScriptStep> script{{"F5 09 ", buildSystemBlock(v)}};
    for (int page = 1; page <= lastPage; ++page)
        script.append({"88 ", buildPageBlock(v, page)});
    return script;
}

// A block as it goes out on the line, written back as byte text.
QString onTheLine(const QString& block) {
    return bytesToByteText(byteTextToBytes(block));
}

// What a download of v sends, in order: the announce, the system block, the pages.
QStringList downloadWrites(const ParameterValues& v, int lastPage = kPages) {
    QStringList writes{"F5 08 ", onTheLine(buildSystemBlock(v))};
    for (int page = 1; page <= lastPage; ++page)
        writes << onTheLine(buildPageBlock(v, page));
    return writes;
}

class Scripted : public ::testing::Test {
  protected:
    // Runs the controller's main port over a device that follows script.
    void follow(QList<ScriptStep> script) {
        device = std::make_unique<ScriptedDevice>(std::move(script));
        view.attach(controller);
        controller.mainPort().useDevice(device.get());
        ASSERT_TRUE(controller.mainPort().open());
    }

    std::unique_ptr<ScriptedDevice> device; // outlives the link that reads it
    ParameterSet set;
    FakeView view;
    Controller controller{set, view};
};

TEST_F(Scripted, UploadAsksForEachBlockInTurnAndTakesTheWholeSet) {
    const ParameterValues v = test::nonDefaultSet();
    follow(uploadScript(v));
    const TransferOutcome outcome = controller.ReadAllFromController();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(set.values(), v);
    QStringList expected{"F5 09 "};
    for (int page = 1; page <= kPages; ++page)
        expected << "88 ";
    EXPECT_EQ(device->written(), expected);
    EXPECT_EQ(view.events, (QStringList{"lock 1", "page 1", "message 上传成功", "lock 0"}));
}

TEST_F(Scripted, UploadStopsAtThePageThatIsNotAnswered) {
    const ParameterValues v = test::nonDefaultSet();
    follow(uploadScript(v, 2)); // page 3 is never answered
    const TransferOutcome outcome = controller.ReadAllFromController();
    EXPECT_EQ(outcome.failure, Failure::PageBlock);
    EXPECT_EQ(outcome.page, 3);
    EXPECT_EQ(device->written(), (QStringList{"F5 09 ", "88 ", "88 ", "88 "}));
    EXPECT_EQ(set.values().code(1, 1), v.code(1, 1)) << "pages before it are taken";
    EXPECT_EQ(set.values().code(1, 3), "") << "the page itself is not";
    EXPECT_EQ(view.messages, QStringList{"上传失败"});
}

TEST_F(Scripted, DownloadSendsEachBlockAfterTheLastWasTaken) {
    const ParameterValues v = test::nonDefaultSet();
    set.assign(v);
    QList<ScriptStep> script{{"F5 08 ", "08 "}};
    for (const QString& block : downloadWrites(v).mid(1))
        script.append({block, "88 "});
    follow(script);
    const TransferOutcome outcome = controller.WriteAllToController();
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(device->written(), downloadWrites(v));
    EXPECT_EQ(view.events, (QStringList{"lock 1", "message 下载成功！", "lock 0"}));
}

// Where the controller stops taking blocks, the download stops sending them.
TEST_F(Scripted, DownloadStopsAtTheFirstBlockNotTaken) {
    const ParameterValues v = test::nonDefaultSet();
    const QStringList blocks = downloadWrites(v).mid(1);
    const struct {
        const char* what;
        QList<ScriptStep> script;
        Failure failure;
        int page;
        QStringList written;
    } cases[] = {
        {"no 08 to the announce", {{"F5 08 ", "00 "}}, Failure::Announce, 0, {"F5 08 "}},
        {"silence after the announce", {}, Failure::Announce, 0, {"F5 08 "}},
        {"system block refused",
         {{"F5 08 ", "08 "}, {blocks[0], "00 "}},
         Failure::SystemBlock,
         0,
         downloadWrites(v, 0)},
        {"page 3 refused",
         {{"F5 08 ", "08 "},
          {blocks[0], "88 "},
          {blocks[1], "88 "},
          {blocks[2], "88 "},
          {blocks[3], "00 "}},
         Failure::PageBlock,
         3,
         downloadWrites(v, 3)},
    };
    for (const auto& c : cases) {
        ScriptedDevice scripted(c.script);
        ParameterSet local;
        local.assign(v);
        FakeView localView;
        Controller other(local, localView);
        other.mainPort().useDevice(&scripted);
        ASSERT_TRUE(other.mainPort().open()) << c.what;
        const TransferOutcome outcome = other.WriteAllToController();
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.page, c.page) << c.what;
        EXPECT_EQ(scripted.written(), c.written) << c.what;
        EXPECT_EQ(localView.messages, QStringList{"下载失败"}) << c.what;
    }
}

} // namespace
