#include "parameter_file.h"

#include "code_text.h"
#include "file_access.h"
#include "gbk_text.h"
#include "set_labels.h"
#include "text_lines.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <utility>

namespace hb362 {

namespace {

const QString kDashes(25, QLatin1Char('-'));
constexpr int kLabelLength = 5; // "波特率1=" and "协议01=" are five characters

// The text of a line after its label, taken in place.
QString withoutLabel(QString line) {
    line.remove(0, kLabelLength);
    return line;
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
    // One text with its room reserved: the set's texts and about 16 characters of
    // label per line.
    qsizetype size = 0;
    for (const auto& row : values.codes)
        for (const QString& code : row)
            size += code.size();
    for (const QString& baud : values.baudRates)
        size += baud.size();
    QString text;
    text.reserve(size + 16 * kParameterFileLines);
    const auto endLine = [&text] { text += QLatin1StringView("\r\n"); };
    // A number below 100 as two digits.
    const auto twoDigits = [&text](int n) {
        text += QLatin1Char(char('0' + n / 10));
        text += QLatin1Char(char('0' + n % 10));
    };

    text += kParameterFileHeader;
    endLine();
    for (int k = 1; k <= kBaudSlots; ++k) {
        text += QStringView(u"波特率");
        text += QString::number(k);
        text += QLatin1Char('=');
        text += values.baudRates[k - 1];
        endLine();
    }
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        text += flagCaption(flag);
        text += QLatin1Char('=');
        text += QString::number(flagValue(values, flag));
        endLine();
    }
    for (int i = 0; i < 5; ++i) {
        text += QStringView(u"预留");
        endLine();
    }
    for (int page = 1; page <= kPages; ++page) {
        text += kDashes;
        text += pageCaption(page);
        text += kDashes;
        endLine();
        for (int entry = 1; entry <= kEntries; ++entry) {
            text += QStringView(u"协议");
            twoDigits(entry);
            text += QLatin1Char('=');
            text += values.code(entry, page);
            endLine();
        }
    }
    return text;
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
    // Line by line as views into bytes, each decoded once, and only the lines that
    // give a field.
    LineSplitter split(bytes);
    QByteArrayView line;
    if (!split.next(line))
        return LoadStatus::ReadFailed;
    if (!fromGbk(line).startsWith(kParameterFileHeader))
        return LoadStatus::FormatError;

    // A short file would fill every later field from its last line; it is refused
    // whole, as is a file with a baud line too short for its label: values are only
    // changed at the end.
    ParameterValues read = values;
    QList<int> skipped;
    int number = 1; // of the line last taken
    const auto nextLine = [&] {
        if (!split.next(line))
            return false;
        ++number;
        return true;
    };
    for (int k = 0; k < kBaudSlots; ++k) {
        if (!nextLine())
            return LoadStatus::ReadFailed;
        QString text = fromGbk(line);
        if (text.size() < kLabelLength)
            return LoadStatus::ReadFailed;
        read.baudRates[k] = withoutLabel(std::move(text));
    }
    for (int* flag : {&read.serialFlag, &read.keyboardFlag}) {
        if (!nextLine())
            return LoadStatus::ReadFailed;
        if (!takeFlag(fromGbk(line), *flag))
            skipped << number;
    }
    for (int i = 0; i < 5; ++i) { // the reserved lines
        if (!nextLine())
            return LoadStatus::ReadFailed;
    }
    for (int page = 1; page <= kPages; ++page) {
        if (!nextLine()) // the page's separator
            return LoadStatus::ReadFailed;
        for (int entry = 1; entry <= kEntries; ++entry) {
            if (!nextLine())
                return LoadStatus::ReadFailed;
            QString text = fromGbk(line);
            if (text.size() >= kLabelLength)
                read.code(entry, page) = withoutLabel(std::move(text));
            else
                skipped << number;
        }
    }
    static_assert(1 + kBaudSlots + 2 + 5 + kPages * (1 + kEntries) == kParameterFileLines);
    values = std::move(read);
    if (skippedLines)
        *skippedLines = std::move(skipped);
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
    // more than kMaxParameterFileBytes of them, however long a line may be. The bytes
    // read may go on past those lines, which parsing them leaves alone.
    bool complete = true;
    const QByteArray head =
        readLeadingBytes(device, kParameterFileLines, kMaxParameterFileBytes, &complete);
    if (!complete) {
        QByteArrayView first;
        if (LineSplitter(head).next(first) &&
            !fromGbk(first.first(qMin<qsizetype>(first.size(), 64)))
                 .startsWith(kParameterFileHeader))
            return LoadStatus::FormatError;
        return LoadStatus::ReadFailed;
    }
    return parseParameterFile(head, values, skippedLines);
}

QString withParameterExtension(const QString& path, const QString& ext) {
    const QString suffix = QLatin1Char('.') + ext;
    if (path.isEmpty() || path.endsWith(suffix, Qt::CaseSensitive))
        return path;
    return path + suffix;
}

} // namespace hb362
