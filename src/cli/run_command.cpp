/*
 * Dispatches a parsed command to its runner, and names the block at which a failed transfer
 * stopped.
 */
#include "commands.h"
#include "exit_codes.h"

#include "params/parameter_file.h"
#include "protocol/controller.h"

#include <QCoreApplication>

namespace hb362::cli {

int runCommand(const Options& options) {
    switch (options.command) {
    case Command::Detect:
        return runDetect(options);
    case Command::Upload:
        return runUpload(options);
    case Command::Download:
        return runDownload(options);
    case Command::Monitor:
        return runMonitor(options);
    case Command::Show:
        return runShow(options);
    case Command::Diff:
        return runDiff(options);
    case Command::Convert:
        return runConvert(options);
    case Command::Provision:
        return runProvision(options);
    case Command::None:
        break;
    }
    // Command::None, and any value outside the listed cases, ends as a usage error.
    return kExitBadUsage;
}

QString blockName(const TransferOutcome& outcome) {
    // Any failure other than PageBlock is named as the system block, so outcome.page is read only
    // for a page failure.
    if (outcome.failure != TransferOutcome::Failure::PageBlock)
        return QCoreApplication::translate("hb362-cli", "the system block");
    return QCoreApplication::translate("hb362-cli", "page %1 (%2)")
        .arg(outcome.page)
        .arg(pageCaption(outcome.page));
}

} // namespace hb362::cli
