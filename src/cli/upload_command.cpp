/*
 * Implements upload. It checks the output path, reads every block from the controller through a
 * ControllerSession, releases the session, and writes the values in the format the file name
 * picks.
 */
#include "commands.h"
#include "connect.h"
#include "controller_session.h"
#include "exit_codes.h"
#include "output.h"
#include "progress_line.h"
#include "set_files.h"

#include "params/blocks.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "protocol/controller.h"

#include <QCoreApplication>

namespace hb362::cli {

int uploadFromController(const Options& options, ParameterValues& values) {
    ControllerSession session;
    // A non-zero status from connect() is returned as it is.
    if (const int status = session.connect(options, false))
        return status;

    TransferOutcome outcome;
    {
        session.setStep(QCoreApplication::translate("hb362-cli", "the upload"),
                        ControllerSession::Holds::Unchanged);
        ProgressLine progress(session.controller(),
                              QCoreApplication::translate("hb362-cli", "upload"));
        outcome = session.controller().ReadAllFromController();
    }
    // The release happens whether or not the read succeeded.
    session.release();
    if (!outcome.ok()) {
        printMessage(QCoreApplication::translate("hb362-cli",
                                                 "upload failed: no whole answer (%1 bytes) for %2")
                         .arg(kBlockBytes)
                         .arg(blockName(outcome)));
        return kExitControllerFailed;
    }
    // The values come from the session's set, which the read filled.
    values = session.set().values();
    return kExitDone;
}

int runUpload(const Options& options) {
    // The path is checked before connecting, so an unusable path costs no transfer.
    if (const QString problem = outputProblem(options.file); !problem.isEmpty()) {
        printMessage(QCoreApplication::translate("hb362-cli", "cannot write the parameter file: ") +
                     problem);
        return kExitBadUsage;
    }
    ParameterValues values;
    // values is filled only when the upload succeeds.
    if (const int status = uploadFromController(options, values))
        return status;

    // In the form the name's extension says, as every other command; a parameter
    // file (the window's save, byte for byte) for any other name.
    if (!writeSetFile(options.file, formatOfName(options.file).value_or(SetFormat::ParameterFile),
                      values))
        return kExitBadUsage;
    printMessage(QCoreApplication::translate("hb362-cli", "wrote %1").arg(options.file));
    return kExitDone;
}

} // namespace hb362::cli
