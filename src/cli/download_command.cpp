/*
 * Sends a parameter file's set to the controller and can read it back to compare. The file is read
 * and every code checked before any port opens, so a bad file sends nothing. A session then
 * connects, and the write runs under a progress line with the step marked as a possibly partial
 * download. A verify upload marks the controller as holding the whole set. Each path that reaches
 * the controller ends by releasing it and returning an exit status.
 */
#include "commands.h"
#include "connect.h"
#include "controller_session.h"
#include "entry_texts.h"
#include "exit_codes.h"
#include "output.h"
#include "progress_line.h"
#include "set_files.h"

#include "params/blocks.h"
#include "params/code_text.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/set_compare.h"
#include "params/set_labels.h"
#include "params/set_reading.h"
#include "params/settings_file.h"
#include "protocol/controller.h"
#include "protocol/wire_commands.h"

#include <QCoreApplication>

namespace hb362::cli {

namespace {} // namespace

// Prints one line per unsendable code: a bad baud slot lists the allowed rates, and any other
// problem uses the refusal text with the code as written. Returns true only when the list is
// empty.
bool allCodesSendable(const ParameterValues& values) {
    const QList<UnsendableCode> unsendable = unsendableCodes(values);
    for (const UnsendableCode& u : unsendable) {
        if (u.problem == CodeProblem::NotBaudRate)
            printMessage(
                QCoreApplication::translate("hb362-cli", "baud rate %1: \"%2\" is none of %3")
                    .arg(u.baudSlot)
                    .arg(values.baudRates[u.baudSlot - 1], baudTexts().join(QStringLiteral(", "))));
        else
            printMessage(refusalText(u, values.code(u.entry, u.page)));
    }
    if (!unsendable.isEmpty())
        printMessage(QCoreApplication::translate("hb362-cli", "nothing was sent"));
    return unsendable.isEmpty();
}

namespace {

// Only an announce failure names the short wait; every other failure names the block that went
// unacknowledged.
QString failedStep(const TransferOutcome& outcome) {
    if (outcome.failure == TransferOutcome::Failure::Announce)
        return QCoreApplication::translate(
                   "hb362-cli", "the controller did not answer F5 08 with 08 within %1 ms")
            .arg(commands::kShortWaitMs);
    return QCoreApplication::translate("hb362-cli", "%1 was not acknowledged with 88")
        .arg(blockName(outcome));
}

int verifyStored(ControllerSession& session, const ParameterValues& sent) {
    Controller& controller = session.controller();
    TransferOutcome outcome;
    {
        session.setStep(QCoreApplication::translate("hb362-cli", "the verify"),
                        ControllerSession::Holds::Whole);
        // The progress line is scoped to the braces so that it ends before any result or message
        // is printed.
        ProgressLine progress(controller, QCoreApplication::translate("hb362-cli", "verify"));
        outcome = controller.ReadAllFromController();
    }
    if (!outcome.ok()) {
        printMessage(QCoreApplication::translate("hb362-cli",
                                                 "verify failed: no whole answer (%1 bytes) for %2")
                         .arg(kBlockBytes)
                         .arg(blockName(outcome)));
        return kExitControllerFailed;
    }
    // Field by field against what the file says, not against what the blocks could
    // carry of it: a code the controller cannot hold as written is a difference.
    const QList<Difference> found =
        differences(sent, controller.parameters().values(), storedEntryNames(kSettingsFile));
    for (const Difference& d : found)
        printResult(QCoreApplication::translate("hb362-cli", "%1: file \"%2\" controller \"%3\"")
                        .arg(d.where, d.expected, d.actual));
    // Each difference was printed as a result line before this summary counts them.
    if (!found.isEmpty()) {
        printMessage(QCoreApplication::translate("hb362-cli", "verify failed: %1 entries differ")
                         .arg(found.size()));
        return kExitControllerFailed;
    }
    printMessage(
        QCoreApplication::translate("hb362-cli", "verified: the controller holds the file's set"));
    return kExitDone;
}

} // namespace

int runDownload(const Options& options) {
    // An empty name is refused here, with its own message, before any reading.
    if (options.file.isEmpty()) {
        printMessage(QCoreApplication::translate(
            "hb362-cli", "download needs the name of a parameter file, not \"\""));
        return kExitBadUsage;
    }
    const auto values = readSetFile(options.file);
    if (!values)
        return kExitBadUsage;
    if (!allCodesSendable(*values))
        return kExitBadUsage;

    // The session's set is the one its controller was built with; it is filled before connecting.
    ControllerSession session;
    session.set().assign(*values);
    if (const int status = session.connect(options, false))
        return status;

    TransferOutcome outcome;
    {
        session.setStep(QCoreApplication::translate("hb362-cli", "the download"),
                        ControllerSession::Holds::Partial);
        ProgressLine progress(session.controller(),
                              QCoreApplication::translate("hb362-cli", "download"));
        outcome = session.controller().WriteAllToController();
    }
    // Verify runs only after a write that went through; a failed write returns
    // kExitControllerFailed without reading back.
    int status = kExitDone;
    if (!outcome.ok()) {
        printMessage(QCoreApplication::translate("hb362-cli", "download failed: ") +
                     failedStep(outcome));
        status = kExitControllerFailed;
    } else if (options.verify) {
        status = verifyStored(session, *values);
    }
    // The release is sent here, before the status returns, rather than left to the session's
    // destructor.
    session.release();
    return status;
}

} // namespace hb362::cli
