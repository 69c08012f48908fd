#include "commands.h"
#include "connect.h"
#include "console.h"
#include "exit_codes.h"

#include "params/file_access.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "protocol/controller.h"

#include <QDir>
#include <QFileInfo>

namespace hb362::cli {

namespace {

// Fail before any port is touched when the file could never be written.
QString outputProblem(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    // A FIFO or a device stays what it is; it is never replaced by a file.
    if (const PathKind kind = pathKind(path);
        kind != PathKind::Missing && kind != PathKind::RegularFile)
        return QStringLiteral("%1 is %2, not a regular file").arg(path, pathKindWords(kind));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    // An existing file may still be written in place where the folder takes no new one.
    if (!folder.isWritable() && !(file.exists() && file.isWritable()))
        return QStringLiteral("the folder %1 is not writable").arg(folder.filePath());
    return QString();
}

} // namespace

int runUpload(const Options& options) {
    if (const QString problem = outputProblem(options.file); !problem.isEmpty()) {
        printMessage(QStringLiteral("cannot write the parameter file: ") + problem);
        return kExitBadUsage;
    }

    ParameterSet set;
    ConsoleView view;
    Controller controller(set, view);
    view.attach(controller);
    if (const int status = connectController(controller, options.port, false))
        return status;

    TransferOutcome outcome;
    {
        ProgressLine progress(controller, QStringLiteral("upload"));
        outcome = controller.ReadAllFromController();
    }
    controller.sendRelease();
    if (!outcome.ok()) {
        printMessage(QStringLiteral("upload failed: no whole answer (496 bytes) for %1")
                         .arg(blockName(outcome)));
        return kExitControllerFailed;
    }

    // The same text the window's save writes for this set, byte for byte.
    QString error;
    if (!WriteTextFile(options.file, composeParameterFile(set.values()), &error)) {
        printMessage(QStringLiteral("cannot write %1: %2").arg(options.file, error));
        return kExitBadUsage;
    }
    printMessage(QStringLiteral("wrote %1").arg(options.file));
    return kExitDone;
}

} // namespace hb362::cli
