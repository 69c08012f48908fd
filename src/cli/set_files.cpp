#include "set_files.h"

#include "output.h"

#include "params/file_access.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/set_csv.h"
#include "params/set_json.h"
#include "params/settings_file.h"
#include "params/text_lines.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hb362::cli {

std::optional<ParameterValues> readSetFile(const QString& path) {
    const SetFileRead read = readSetFromFile(path);
    for (const QString& warning : read.warnings)
        printMessage(warning);
    if (!read.values)
        printMessage(read.error);
    else if (!read.note.isEmpty())
        printMessage(read.note);
    return read.values;
}

QString outputProblem(const QString& path) {
    // A symbolic link is written through, so what counts is the file it leads to,
    // even when that does not exist yet.
    QFileInfo file(path);
    for (int hops = 0; file.isSymLink() && hops < 40; ++hops)
        file = QFileInfo(file.symLinkTarget());
    if (file.isDir())
        return QCoreApplication::translate("hb362-cli", "%1 is a folder").arg(printable(path));
    // A FIFO or a device stays what it is; it is never replaced by a file.
    if (const QString notRegular = notRegularFileText(path, printable(path)); !notRegular.isEmpty())
        return notRegular;
    if (file.isSymLink())
        return QCoreApplication::translate("hb362-cli", "%1 is a loop of symbolic links")
            .arg(printable(path));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QCoreApplication::translate("hb362-cli", "the folder %1 does not exist")
            .arg(printable(folder.filePath()));
    // An existing file may still be written in place where the folder takes no new one.
    if (!folder.isWritable() && !(file.exists() && file.isWritable()))
        return QCoreApplication::translate("hb362-cli", "the folder %1 is not writable")
            .arg(printable(folder.filePath()));
    return QString();
}

namespace {

// Why bytes, written in format, would not read back as values ("" when they would):
// larger than the reader takes, or read differently. Nothing is written then.
QString readBackProblem(SetFormat format, const QByteArray& bytes, const ParameterValues& values) {
    const qint64 cap =
        format == SetFormat::ParameterFile ? kMaxParameterFileBytes : kMaxSetFileBytes;
    if (bytes.size() > cap)
        return QCoreApplication::translate(
                   "hb362-cli", "the set makes a file of %1 bytes, more than the %2 this program "
                                "reads")
            .arg(bytes.size())
            .arg(cap);
    std::optional<ParameterValues> back;
    if (format == SetFormat::ParameterFile) {
        ParameterValues read;
        if (parseParameterFile(bytes, read) == LoadStatus::Ok)
            back = read;
    } else {
        back = (format == SetFormat::Json ? setFromJson(bytes) : setFromCsv(bytes)).values;
    }
    if (back != values)
        return QCoreApplication::translate("hb362-cli",
                                           "the file would not read back as the same set");
    return QString();
}

} // namespace

bool writeSetFile(const QString& path, SetFormat format, const ParameterValues& values) {
    QByteArray bytes;
    switch (format) {
    case SetFormat::ParameterFile:
        // A text GBK cannot hold is told by WriteTextFile below.
        bytes = toGbk(composeParameterFile(values) + QString::fromLatin1(kCrLf)).value_or("");
        break;
    case SetFormat::Json:
        bytes = setToJson(values, entryCaptions(kSettingsFile));
        break;
    case SetFormat::Csv:
        bytes = setToCsv(values, entryCaptions(kSettingsFile));
        break;
    }
    if (!bytes.isEmpty()) {
        if (const QString problem = readBackProblem(format, bytes, values); !problem.isEmpty()) {
            printMessage(QCoreApplication::translate("hb362-cli", "cannot write %1: %2")
                             .arg(printable(path), problem));
            return false;
        }
    }
    QString error;
    bool ok = false;
    switch (format) {
    case SetFormat::ParameterFile:
        ok = WriteTextFile(path, composeParameterFile(values), &error);
        break;
    case SetFormat::Json:
    case SetFormat::Csv:
        ok = writeFileSafely(path, bytes, &error);
        break;
    }
    if (!ok)
        printMessage(QCoreApplication::translate("hb362-cli", "cannot write %1: %2")
                         .arg(printable(path), error));
    return ok;
}

} // namespace hb362::cli
