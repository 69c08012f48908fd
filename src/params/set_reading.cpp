/*
 * Reads a parameter set from a file in one of three forms, and finds which of a set's slots and
 * codes cannot be sent. readSetFromFile picks the form by extension through formatOfName.
 * Parameter files go to readParameterFileAt with the window's rules. JSON and CSV bytes first pass
 * readDataFile's checks on kind and size, then setFromJson or setFromCsv parses them. Each outcome
 * lands in one SetFileRead: values on success, otherwise a Problem code and a message naming the
 * path.
 */
#include "set_reading.h"

#include "code_text.h"
#include "file_access.h"
#include "parameter_file.h"
#include "set_csv.h"
#include "set_json.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hb362 {

namespace {

// The bytes of a JSON or CSV file: a regular file only (a read from a FIFO or a
// device may never end) and not far too large to be a set.
std::optional<QByteArray> readDataFile(const QString& path, SetFileRead* read) {
    using Problem = SetFileRead::Problem;
    // The kind is checked before the size or any open, so a FIFO or device is refused without
    // being touched. The first failing check sets both the Problem and the reason text.
    const PathKind kind = pathKind(path);
    QString problem;
    if (kind == PathKind::Missing) {
        read->problem = Problem::Missing;
        problem = QCoreApplication::translate("hb362-params", "it does not exist");
    } else if (kind != PathKind::RegularFile) {
        read->problem = Problem::NotRegular;
        problem = QCoreApplication::translate("hb362-params", "it is %1, not a regular file")
                      .arg(pathKindWords(kind));
    } else if (QFileInfo(path).size() > kMaxSetFileBytes) {
        read->problem = Problem::TooLarge;
        problem = QCoreApplication::translate("hb362-params", "too large to be a parameter set");
    }
    // An empty reason means every check passed. The read itself is still capped at
    // kMaxSetFileBytes, and any failure of it becomes Unreadable, so every path that returns
    // nothing has set both problem and error.
    if (problem.isEmpty()) {
        if (auto bytes = readRegularFile(path, kMaxSetFileBytes))
            return bytes;
        read->problem = Problem::Unreadable;
        problem = QCoreApplication::translate("hb362-params", "it cannot be read");
    }
    read->error =
        QCoreApplication::translate("hb362-params", "cannot read %1: %2").arg(path, problem);
    return std::nullopt;
}

// Reads the file as the main window's "读取电脑文件" does, onto the start values.
SetFileRead readParameterFile(const QString& path) {
    SetFileRead read;
    ParameterValues values;
    QList<int> skipped;
    switch (readParameterFileAt(path, values, &skipped)) {
    case LoadStatus::Ok:
        // The window takes such a file silently; the others name each line that gave
        // nothing, so that what goes to the controller is no surprise.
        for (const int line : skipped)
            read.warnings
                << QCoreApplication::translate("hb362-params",
                                               "warning: %1 line %2 was skipped: %3")
                       .arg(path)
                       .arg(line)
                       .arg(line <= 6
                                ? QCoreApplication::translate("hb362-params",
                                                              "a flag line must end in 0, 1 or 2; "
                                                              "the flag stays %1")
                                      .arg(line == 5 ? values.serialFlag : values.keyboardFlag)
                                : QCoreApplication::translate("hb362-params",
                                                              "a code line needs its 5-character "
                                                              "label; the entry stays empty"));
        read.values = values;
        break;
    case LoadStatus::FormatError:
        read.problem = SetFileRead::Problem::Format;
        read.error = QCoreApplication::translate("hb362-params",
                                                 "文件格式错误！ %1 does not begin with \"%2\"")
                         .arg(path, kParameterFileHeader);
        break;
    case LoadStatus::ReadFailed:
        // The failed read gives no reason, so one is found by probing the path again: absent, then
        // not a regular file, then not readable. When none of these holds, the message says the
        // file is too short or has an over-long line.
        read.problem = pathKind(path) == PathKind::Missing       ? SetFileRead::Problem::Missing
                       : pathKind(path) != PathKind::RegularFile ? SetFileRead::Problem::NotRegular
                                                                 : SetFileRead::Problem::Unreadable;
        if (read.problem == SetFileRead::Problem::Missing)
            read.error =
                QCoreApplication::translate("hb362-params", "读取失败 %1 does not exist").arg(path);
        else if (const QString notRegular = notRegularFileText(path, path); !notRegular.isEmpty())
            read.error = QStringLiteral("读取失败 ") + notRegular;
        else if (!QFileInfo(path).isReadable())
            read.error = QCoreApplication::translate("hb362-params",
                                                     "读取失败 %1 cannot be read: no permission")
                             .arg(path);
        else
            read.error = QCoreApplication::translate("hb362-params",
                                                     "读取失败 %1 is not a whole parameter file: "
                                                     "it is too short or has a line too long")
                             .arg(path);
        break;
    }
    return read;
}

} // namespace

// Only the text after the last dot counts, and case is ignored. "SET.Json" gives Json, "a.tar.csv"
// gives Csv, and "notes.txt" or a name without a dot gives nothing.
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

SetFileRead readSetFromFile(const QString& path) {
    // A name with no known extension, such as "backup.bak", is read as a parameter file.
    const SetFormat format = formatOfName(path).value_or(SetFormat::ParameterFile);
    if (format == SetFormat::ParameterFile)
        return readParameterFile(path);
    SetFileRead read;
    const auto bytes = readDataFile(path, &read);
    if (!bytes)
        return read;
    const SetRead set = format == SetFormat::Json ? setFromJson(*bytes) : setFromCsv(*bytes);
    read.values = set.values;
    if (set.values && !set.note.isEmpty())
        read.note = QStringLiteral("%1: %2").arg(path, set.note);
    if (!set.values) {
        read.problem = SetFileRead::Problem::Format;
        read.formatError = set.error;
        read.error = QStringLiteral("%1: %2").arg(path, set.error);
    }
    return read;
}

// Baud findings carry page and entry 0 and the 1-based slot last. Code findings carry their page
// and entry and 0 last, in page order: all of page 1's entries come before page 2's.
QList<UnsendableCode> unsendableCodes(const ParameterValues& values) {
    QList<UnsendableCode> found;
    for (int k = 1; k <= kBaudSlots; ++k) {
        // A baud text counts only if it matches one of baudTexts() as stored.
        if (!baudTexts().contains(values.baudRates[k - 1]))
            found.append({0, 0, CodeProblem::NotBaudRate, k});
    }
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            const CodeProblem problem = checkCode(values.code(entry, page));
            if (problem != CodeProblem::None)
                found.append({page, entry, problem, 0});
        }
    }
    return found;
}

} // namespace hb362
