#include "commands.h"
#include "connect.h"
#include "console.h"
#include "exit_codes.h"
#include "verify.h"

#include "params/blocks.h"
#include "params/code_text.h"
#include "params/file_access.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/settings_file.h"
#include "protocol/controller.h"

namespace hb362::cli {

namespace {

// Reads the file as the window's "读取电脑文件" does, onto the start values.
std::optional<ParameterValues> readFile(const QString& path) {
    ParameterValues values;
    QList<int> skipped;
    switch (loadParameterFile(path, values, &skipped)) {
    case LoadStatus::Ok:
        // The window takes such a file silently; here each line that gave nothing is
        // named, so that what goes to the controller is no surprise.
        for (const int line : skipped)
            printMessage(
                QStringLiteral("warning: %1 line %2 was skipped: %3")
                    .arg(path)
                    .arg(line)
                    .arg(line <= 6 ? QStringLiteral("a flag line must end in 0, 1 or 2; "
                                                    "the flag stays %1")
                                         .arg(line == 5 ? values.serialFlag : values.keyboardFlag)
                                   : QStringLiteral("a code line needs its 5-character "
                                                    "label; the entry stays empty")));
        return values;
    case LoadStatus::FormatError:
        printMessage(QStringLiteral("文件格式错误！ %1 does not begin with \"%2\"")
                         .arg(path, kParameterFileHeader));
        break;
    case LoadStatus::ReadFailed:
        if (const PathKind kind = pathKind(path);
            kind != PathKind::Missing && kind != PathKind::RegularFile)
            printMessage(QStringLiteral("读取失败 %1 is %2, not a regular file")
                             .arg(path, pathKindWords(kind)));
        else
            printMessage(QStringLiteral("读取失败 %1 cannot be read, is too short or has a line "
                                        "too long")
                             .arg(path));
        break;
    }
    return std::nullopt;
}

// The download's refusal, checked for every field so that one run names them all.
bool allCodesSendable(const ParameterValues& values) {
    bool sendable = true;
    for (int k = 1; k <= kBaudSlots; ++k) {
        if (baudTexts().contains(values.baudRates[k - 1]))
            continue;
        printMessage(QStringLiteral("baud rate %1: \"%2\" is none of %3")
                         .arg(k)
                         .arg(values.baudRates[k - 1], baudTexts().join(QStringLiteral(", "))));
        sendable = false;
    }
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& code = values.code(entry, page);
            const CodeProblem problem = checkCode(code);
            if (problem == CodeProblem::None) {
                // Sent with its full count, but only 8 bytes of it travel and stay.
                if (const qsizetype digits = withoutBlanks(code).size(); digits > 16)
                    printMessage(QStringLiteral("warning: %1: the code has %2 digits; the "
                                                "controller keeps at most 8 bytes (16 digits) "
                                                "of it")
                                     .arg(entryName(page, entry))
                                     .arg(digits));
                continue;
            }
            printMessage(refusalText({page, entry, problem}, code));
            sendable = false;
        }
    }
    if (!sendable)
        printMessage(QStringLiteral("nothing was sent"));
    return sendable;
}

QString failedStep(const TransferOutcome& outcome) {
    if (outcome.failure == TransferOutcome::Failure::Announce)
        return QStringLiteral("the controller did not answer F5 08 with 08 within 100 ms");
    return QStringLiteral("%1 was not acknowledged with 88").arg(blockName(outcome));
}

int verifyStored(Controller& controller, const ParameterValues& sent) {
    TransferOutcome outcome;
    {
        ProgressLine progress(controller, QStringLiteral("verify"));
        outcome = controller.ReadAllFromController();
    }
    if (!outcome.ok()) {
        printMessage(QStringLiteral("verify failed: no whole answer (496 bytes) for %1")
                         .arg(blockName(outcome)));
        return kExitControllerFailed;
    }
    // Field by field against what the file says, not against what the blocks could
    // carry of it: a code the controller cannot hold as written is a difference.
    const QList<Difference> found =
        differences(sent, controller.parameters().values(), entryNames(kSettingsFile));
    for (const Difference& d : found)
        printResult(
            QStringLiteral("%1: file \"%2\" controller \"%3\"").arg(d.where, d.expected, d.actual));
    if (!found.isEmpty()) {
        printMessage(QStringLiteral("verify failed: %1 entries differ").arg(found.size()));
        return kExitControllerFailed;
    }
    printMessage(QStringLiteral("verified: the controller holds the file's set"));
    return kExitDone;
}

} // namespace

int runDownload(const Options& options) {
    if (options.file.isEmpty()) {
        printMessage(QStringLiteral("download needs the name of a parameter file, not \"\""));
        return kExitBadUsage;
    }
    const auto values = readFile(options.file);
    if (!values)
        return kExitBadUsage;
    if (!allCodesSendable(*values))
        return kExitBadUsage;

    ParameterSet set;
    set.assign(*values);
    ConsoleView view;
    Controller controller(set, view);
    view.attach(controller);
    if (const int status = connectController(controller, options.port, false))
        return status;

    TransferOutcome outcome;
    {
        ProgressLine progress(controller, QStringLiteral("download"));
        outcome = controller.WriteAllToController();
    }
    int status = kExitDone;
    if (!outcome.ok()) {
        printMessage(QStringLiteral("download failed: ") + failedStep(outcome));
        status = kExitControllerFailed;
    } else if (options.verify) {
        status = verifyStored(controller, *values);
    }
    controller.sendRelease();
    return status;
}

} // namespace hb362::cli
