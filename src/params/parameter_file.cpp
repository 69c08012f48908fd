#include "parameter_file.h"

#include "code_text.h"
#include "file_access.h"
#include "gbk_text.h"
#include "set_labels.h"
#include "text_lines.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace hb362 {

namespace {

const QString kDashes(25, QLatin1Char('-'));
constexpr int kLabelLength = 5; // "波特率1=" and "协议01=" are five characters

QString withoutLabel(const QString& line) {
    return line.mid(kLabelLength);
}

// A flag line gives its last character, if that is 0, 1 or 2; false when it gives
// nothing.
bool takeFlag(const QString& line, int& flag) {
    if (line.isEmpty())
        return false;
    const QChar last = line.back();
    if (last < QLatin1Char('0') || last > QLatin1Char('2'))
        return false;
    flag = last.unicode() - '0';
    return true;
}

} // namespace

QString pageCaption(int page) {
    static const QStringList captions{
        QStringLiteral("墙板到中控"),    QStringLiteral("中控到墙板"),
        QStringLiteral("中控串口到VOD"), QStringLiteral("中控键盘到VOD"),
        QStringLiteral("VOD到中控串口"), QStringLiteral("DSP串口输出"),
        QStringLiteral("红外发射")};
    return page >= 1 && page <= kPages ? captions[page - 1] : QString();
}

QString composeParameterFile(const ParameterValues& values) {
    QStringList lines;
    lines << kParameterFileHeader;
    for (int k = 1; k <= kBaudSlots; ++k)
        lines << QStringLiteral("波特率%1=").arg(k) + values.baudRates[k - 1];
    for (int flag = 1; flag <= kFlagCount; ++flag)
        lines << flagCaption(flag) + QLatin1Char('=') + QString::number(flagValue(values, flag));
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("预留");
    for (int page = 1; page <= kPages; ++page) {
        lines << kDashes + pageCaption(page) + kDashes;
        for (int entry = 1; entry <= kEntries; ++entry)
            lines << QStringLiteral("协议") + PadZero(QString::number(entry), 2) +
                         QLatin1Char('=') + values.code(entry, page);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool WriteTextFile(const QString& path, const QString& text, QString* error) {
    const auto bytes = toGbk(text + QStringLiteral("\r\n"));
    if (!bytes) {
        if (error)
            *error = QCoreApplication::translate("hb362-params", "GBK cannot hold this text");
        return false;
    }
    return writeFileSafely(path, *bytes, error);
}

LoadStatus parseParameterFile(const QByteArray& bytes, ParameterValues& values,
                              QList<int>* skippedLines) {
    const QList<QByteArray> raw = splitLines(bytes, kParameterFileLines);
    if (raw.isEmpty())
        return LoadStatus::ReadFailed;
    if (!fromGbk(raw[0]).startsWith(kParameterFileHeader))
        return LoadStatus::FormatError;
    // A short file would fill every later field from its last line; refuse it whole.
    if (raw.size() < kParameterFileLines)
        return LoadStatus::ReadFailed;

    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArray& line : raw)
        lines << fromGbk(line);

    ParameterValues read = values;
    for (int k = 0; k < kBaudSlots; ++k) {
        const QString& line = lines[1 + k];
        if (line.size() < kLabelLength)
            return LoadStatus::ReadFailed;
        read.baudRates[k] = withoutLabel(line);
    }
    QList<int> skipped;
    if (!takeFlag(lines[4], read.serialFlag))
        skipped << 5;
    if (!takeFlag(lines[5], read.keyboardFlag))
        skipped << 6;
    for (int page = 1; page <= kPages; ++page) {
        const int first = 11 + (kEntries + 1) * (page - 1) + 1; // after the page's separator
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& line = lines[first + entry - 1];
            if (line.size() >= kLabelLength)
                read.code(entry, page) = withoutLabel(line);
            else
                skipped << first + entry;
        }
    }
    values = read;
    if (skippedLines)
        *skippedLines = skipped;
    return LoadStatus::Ok;
}

LoadStatus readParameterFileAt(const QString& path, ParameterValues& values,
                               QList<int>* skippedLines) {
    // Only a regular file: a FIFO would wait for a writer for ever.
    QFile file;
    if (!openRegularFileForReading(file, path))
        return LoadStatus::ReadFailed;
    return readParameterFile(file, values, skippedLines);
}

LoadStatus readParameterFile(QIODevice& device, ParameterValues& values, QList<int>* skippedLines) {
    // Only the first 403 lines count, so a huge file is not read to its end; and no
    // more than kMaxParameterFileBytes of them, however long a line may be.
    bool complete = true;
    const QList<QByteArray> lines =
        readLines(device, kParameterFileLines, kMaxParameterFileBytes, &complete);
    if (!complete) {
        if (!lines.isEmpty() && !fromGbk(lines[0].left(64)).startsWith(kParameterFileHeader))
            return LoadStatus::FormatError;
        return LoadStatus::ReadFailed;
    }
    QByteArray head;
    for (const QByteArray& line : lines)
        head += line + kCrLf;
    return parseParameterFile(head, values, skippedLines);
}

QString withParameterExtension(const QString& path, const QString& ext) {
    const QString suffix = QLatin1Char('.') + ext;
    if (path.isEmpty() || path.endsWith(suffix, Qt::CaseSensitive))
        return path;
    return path + suffix;
}

} // namespace hb362
