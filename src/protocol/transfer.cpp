/*
 * Reads the controller's whole parameter set into set_ (upload) or writes set_ to the controller
 * (download), one block at a time over mainPort_, and reports progress as steps 1 to
 * kTransferSteps: step 1 is the system block and step 1 + p is page p. Both stop at the first
 * block that fails, report it in a TransferOutcome that names the failing page, show one message
 * and turn the view's controls back on.
 */
#include "controller.h"
#include "controller_view.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "protocol_texts.h"
#include "serial/waits.h"
#include "wire_commands.h"

namespace hb362 {

namespace {
constexpr int kTransferSteps = 1 + kPages; // the system block and seven pages

QString compactResponse(const ReceiveBuffers& buffers) {
    return withoutBlanks(buffers.ResponseBuffer());
}
} // namespace

TransferOutcome Controller::ReadAllFromController() {
    using Failure = TransferOutcome::Failure;
    // Once the release has begun, nothing else goes to the controller.
    if (closing_)
        return {Failure::Closing};
    TransferOutcome outcome;
    // Held until return, so ResponseBuffer is kept whole while the blocks arrive instead of being
    // cut after the kept bytes.
    const ReceiveBuffers::RequestWaiting waiting(buffers_);
    view_.SetControlsEnabled(false);

    buffers_.clearResponse();
    mainPort_.SendHex(commands::kUploadRequest);
    fundelay_len(buffers_, commands::kBlockRounds, kBlockDigits);
    // The answer's length is checked in digits, so the blanks of the byte text are taken out
    // first.
    const QString r = compactResponse(buffers_);
    if (r.size() != kBlockDigits) {
        outcome.failure = Failure::SystemBlock;
    } else {
        const SystemBlockContent system = parseSystemBlock(r);
        // set_ counts baud slots from 1; the parsed array counts from 0.
        for (int k = 1; k <= kBaudSlots; ++k)
            set_.BaudRates(k) = system.baudRates[k - 1];
        // A flag the block did not carry leaves the value already in set_ as it was.
        if (system.serialFlag)
            set_.setSerialFlag(*system.serialFlag);
        if (system.keyboardFlag)
            set_.setKeyboardFlag(*system.keyboardFlag);
        emit transferProgress(1, kTransferSteps);

        // Pages read before a failing one stay in set_; the outcome carries the failing page's
        // number.
        for (int page = 1; page <= kPages; ++page) {
            if (!fun上传块(page)) {
                outcome = {Failure::PageBlock, page};
                break;
            }
            emit transferProgress(1 + page, kTransferSteps);
        }
        // Only a complete upload announces the new set; uploadEnded below is emitted either way.
        if (outcome.ok()) {
            emit uploadedSetReady();
            pumpEvents();
        }
    }

    view_.showMessage(outcome.ok() ? texts::kUploadOk : texts::kUploadFailed);
    view_.SetControlsEnabled(true);
    emit uploadEnded();
    return outcome;
}

// Each kNextPage request is answered by one page block; a block of the wrong length returns false
// and leaves that page of set_ unchanged.
bool Controller::fun上传块(int page) {
    buffers_.clearResponse();
    mainPort_.SendHex(commands::kNextPage);
    fundelay_len(buffers_, commands::kBlockRounds, kBlockDigits);
    const QString r = compactResponse(buffers_);
    if (r.size() != kBlockDigits)
        return false;
    const std::array<QString, kEntries> codes = parsePageBlock(r);
    for (int e = 1; e <= kEntries; ++e)
        set_.ProtocolCodes(e, page) = codes[e - 1];
    return true;
}

TransferOutcome Controller::WriteAllToController() {
    using Failure = TransferOutcome::Failure;
    if (closing_)
        return {Failure::Closing};
    const ReceiveBuffers::RequestWaiting waiting(buffers_);
    // A code that cannot become a page block refuses the whole download before
    // anything is sent, so the controller never holds half a set because of it.
    // So does a baud text that is none of the seven rates: no baud code tells it.
    if (const auto slot = findUnsendableBaud(set_.values())) {
        // A baud rate lives in the system block, not in a page, so the outcome reports page 0.
        emit downloadRefused(UnsendableCode{0, 0, CodeProblem::NotBaudRate, *slot});
        return {Failure::Refused, 0};
    }
    if (const auto unsendable = findUnsendableCode(set_.values())) {
        emit downloadRefused(*unsendable);
        return {Failure::Refused, unsendable->page};
    }

    // Disabled only once both checks have passed; a refused download never touches the controls.
    view_.SetControlsEnabled(false);

    TransferOutcome outcome;
    // Clears the response, sends the announcement and returns what arrived within kShortWaitMs
    // (100 ms); only its first characters are judged.
    const QString reply =
        mainPort_.SendAndCollect(commands::kDownloadAnnounce, commands::kShortWaitMs);
    if (!reply.startsWith(commands::kDownloadReady)) {
        outcome.failure = Failure::Announce;
    } else {
        buffers_.clearResponse();
        mainPort_.SendHex(buildSystemBlock(set_.values()));
        fundelay(buffers_, commands::kBlockRounds);
        if (!buffers_.ResponseBuffer().startsWith(commands::kBlockTaken)) {
            outcome.failure = Failure::SystemBlock;
        } else {
            emit transferProgress(1, kTransferSteps);
            for (int page = 1; page <= kPages; ++page) {
                // Each block counts as taken when its answer begins with kBlockTaken.
                if (!fun下载块(page).startsWith(commands::kBlockTaken)) {
                    outcome = {Failure::PageBlock, page};
                    break;
                }
                emit transferProgress(1 + page, kTransferSteps);
            }
        }
    }

    view_.showMessage(outcome.ok() ? texts::kDownloadOk : texts::kDownloadFailed);
    view_.SetControlsEnabled(true);
    return outcome;
}

// Returns the raw answer with its blanks; the caller judges only its prefix.
QString Controller::fun下载块(int page) {
    buffers_.clearResponse();
    mainPort_.SendHex(buildPageBlock(set_.values(), page));
    fundelay(buffers_, commands::kBlockRounds);
    return buffers_.ResponseBuffer();
}

} // namespace hb362
