#include "commands.h"
#include "connect.h"
#include "console.h"
#include "exit_codes.h"
#include "verify.h"

#include "params/blocks.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "protocol/controller.h"

namespace hb362::cli {

namespace {

// Reads the file as the window's "读取电脑文件" does, onto the start values.
std::optional<ParameterValues> readFile(const QString& path) {
    ParameterValues values;
    switch (loadParameterFile(path, values)) {
    case LoadStatus::Ok:
        return values;
    case LoadStatus::FormatError:
        printMessage(QStringLiteral("文件格式错误！ %1 does not begin with \"%2\"")
                         .arg(path, kParameterFileHeader));
        break;
    case LoadStatus::ReadFailed:
        printMessage(QStringLiteral("读取失败 %1 cannot be read or is too short").arg(path));
        break;
    }
    return std::nullopt;
}

// The download's refusal, checked for every code so that one run names them all.
bool allCodesSendable(const ParameterValues& values) {
    bool sendable = true;
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& code = values.code(entry, page);
            const CodeProblem problem = checkCode(code);
            if (problem == CodeProblem::None)
                continue;
            printMessage(refusalText({page, entry, problem}, code));
            sendable = false;
        }
    }
    if (!sendable)
        printMessage(QStringLiteral("nothing was sent"));
    return sendable;
}

QString failedStep(const TransferOutcome& outcome) {
    if (outcome.announceFailed)
        return QStringLiteral("the controller did not answer F5 08 with 08 within 100 ms");
    return QStringLiteral("%1 was not acknowledged with 88").arg(blockName(outcome.failedPage));
}

int verifyStored(Controller& controller, const ParameterValues& sent) {
    TransferOutcome outcome;
    {
        ProgressLine progress(controller, QStringLiteral("verify"));
        outcome = controller.ReadAllFromController();
    }
    if (!outcome.ok) {
        printMessage(QStringLiteral("verify failed: no whole answer (496 bytes) for %1")
                         .arg(blockName(outcome.failedPage)));
        return kExitControllerFailed;
    }
    const QList<Difference> found = differences(storedForm(sent), controller.parameters().values());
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
    if (!outcome.ok) {
        printMessage(QStringLiteral("download failed: ") + failedStep(outcome));
        status = kExitControllerFailed;
    } else if (options.verify) {
        status = verifyStored(controller, *values);
    }
    controller.sendRelease();
    return status;
}

} // namespace hb362::cli
