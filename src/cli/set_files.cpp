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

namespace {

// A set in any form is a few ten kilobytes; a file far larger is not one.
constexpr qint64 kMaxSetFileBytes = 16 * 1024 * 1024;

// The bytes of a JSON or CSV file: a regular file only (a read from a FIFO or a
// device may never end) and not far too large to be a set.
std::optional<QByteArray> readDataFile(const QString& path) {
    const PathKind kind = pathKind(path);
    QString problem;
    if (kind == PathKind::Missing)
        problem = QStringLiteral("no such file");
    else if (kind != PathKind::RegularFile)
        problem = QStringLiteral("it is %1, not a regular file").arg(pathKindWords(kind));
    else if (QFileInfo(path).size() > kMaxSetFileBytes)
        problem = QStringLiteral("too large to be a parameter set");
    if (problem.isEmpty()) {
        if (auto bytes = readRegularFile(path, kMaxSetFileBytes))
            return bytes;
        problem = QStringLiteral("it cannot be read");
    }
    printMessage(QStringLiteral("cannot read %1: %2").arg(printable(path), problem));
    return std::nullopt;
}

// Reads the file as the window's "读取电脑文件" does, onto the start values.
std::optional<ParameterValues> readParameterFile(const QString& path) {
    ParameterValues values;
    QList<int> skipped;
    switch (loadParameterFile(path, values, &skipped)) {
    case LoadStatus::Ok:
        // The window takes such a file silently; here each line that gave nothing is
        // named, so that what goes to the controller is no surprise.
        for (const int line : skipped)
            printMessage(
                QStringLiteral("warning: %1 line %2 was skipped: %3")
                    .arg(printable(path))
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
        if (const QString notRegular = notRegularFileText(path, path); !notRegular.isEmpty())
            printMessage(QStringLiteral("读取失败 ") + notRegular);
        else
            printMessage(QStringLiteral("读取失败 %1 cannot be read, is too short or has a line "
                                        "too long")
                             .arg(path));
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<SetFormat> formatOfName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(kParameterFileExtension, Qt::CaseInsensitive) == 0)
        return SetFormat::ParameterFile;
    if (suffix.compare(u"json", Qt::CaseInsensitive) == 0)
        return SetFormat::Json;
    if (suffix.compare(u"csv", Qt::CaseInsensitive) == 0)
        return SetFormat::Csv;
    return std::nullopt;
}

std::optional<ParameterValues> readSetFile(const QString& path) {
    const SetFormat format = formatOfName(path).value_or(SetFormat::ParameterFile);
    if (format == SetFormat::ParameterFile)
        return readParameterFile(path);
    const auto bytes = readDataFile(path);
    if (!bytes)
        return std::nullopt;
    const SetRead read = format == SetFormat::Json ? setFromJson(*bytes) : setFromCsv(*bytes);
    if (!read.values)
        printMessage(QStringLiteral("%1: %2").arg(printable(path), printable(read.error)));
    else if (!read.note.isEmpty())
        printMessage(QStringLiteral("%1: %2").arg(printable(path), read.note));
    return read.values;
}

QString outputProblem(const QString& path) {
    // A symbolic link is written through, so what counts is the file it leads to,
    // even when that does not exist yet.
    QFileInfo file(path);
    for (int hops = 0; file.isSymLink() && hops < 40; ++hops)
        file = QFileInfo(file.symLinkTarget());
    if (file.isDir())
        return QStringLiteral("%1 is a folder").arg(printable(path));
    // A FIFO or a device stays what it is; it is never replaced by a file.
    if (const QString notRegular = notRegularFileText(path, printable(path)); !notRegular.isEmpty())
        return notRegular;
    if (file.isSymLink())
        return QStringLiteral("%1 is a loop of symbolic links").arg(printable(path));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(printable(folder.filePath()));
    // An existing file may still be written in place where the folder takes no new one.
    if (!folder.isWritable() && !(file.exists() && file.isWritable()))
        return QStringLiteral("the folder %1 is not writable").arg(printable(folder.filePath()));
    return QString();
}

namespace {

// Why bytes, written in format, would not read back as values ("" when they would):
// larger than the reader takes, or read differently. Nothing is written then.
QString readBackProblem(SetFormat format, const QByteArray& bytes, const ParameterValues& values) {
    const qint64 cap =
        format == SetFormat::ParameterFile ? kMaxParameterFileBytes : kMaxSetFileBytes;
    if (bytes.size() > cap)
        return QStringLiteral("the set makes a file of %1 bytes, more than the %2 this program "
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
        return QStringLiteral("the file would not read back as the same set");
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
            printMessage(QStringLiteral("cannot write %1: %2").arg(printable(path), problem));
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
        printMessage(QStringLiteral("cannot write %1: %2").arg(printable(path), error));
    return ok;
}

} // namespace hb362::cli
