#include "set_files.h"

#include "console.h"

#include "params/file_access.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/set_csv.h"
#include "params/set_json.h"
#include "params/settings_file.h"

#include <QFileInfo>

namespace hb362::cli {

std::optional<ParameterValues> readSetFile(const QString& path) {
    const SetFileRead read = readSetFromFile(path);
    for (const QString& warning : read.warnings)
        printMessage(warning);
    if (!read.values)
        printMessage(read.error);
    return read.values;
}

QString outputProblem(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("%1 is a folder").arg(printable(path));
    // A FIFO or a device stays what it is; it is never replaced by a file.
    if (const QString notRegular = notRegularFileText(path, printable(path)); !notRegular.isEmpty())
        return notRegular;
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(printable(folder.filePath()));
    // An existing file may still be written in place where the folder takes no new one.
    if (!folder.isWritable() && !(file.exists() && file.isWritable()))
        return QStringLiteral("the folder %1 is not writable").arg(printable(folder.filePath()));
    return QString();
}

bool writeSetFile(const QString& path, SetFormat format, const ParameterValues& values) {
    QString error;
    bool ok = false;
    switch (format) {
    case SetFormat::ParameterFile:
        ok = WriteTextFile(path, composeParameterFile(values), &error);
        break;
    case SetFormat::Json:
        ok = writeFileSafely(path, setToJson(values, entryCaptions(kSettingsFile)), &error);
        break;
    case SetFormat::Csv:
        ok = writeFileSafely(path, setToCsv(values, entryCaptions(kSettingsFile)), &error);
        break;
    }
    if (!ok)
        printMessage(QStringLiteral("cannot write %1: %2").arg(printable(path), error));
    return ok;
}

} // namespace hb362::cli
