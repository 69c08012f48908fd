#include "commands.h"
#include "exit_codes.h"
#include "output.h"
#include "set_files.h"

#include "params/file_access.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/text_lines.h"

#include <QCoreApplication>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace hb362::cli {

namespace {

// A parameter file holds only the set; lines the program does not write (other
// reserved lines, separators, labels, more lines) do not come back.
bool writtenAsTheProgramWrites(const QString& path, const ParameterValues& values) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto expected = toGbk(composeParameterFile(values) + QString::fromLatin1(kCrLf));
    return expected && file.read(expected->size() + 1) == *expected;
}

// The bytes of line that GBK cannot decode, as byte text ("FF 81 20 "): a byte from
// 81 to FE starts a pair, and a pair or a byte that decodes to U+FFFD, or that does
// not come back as the same bytes, is lost.
QString bytesGbkLoses(const QByteArray& line) {
    QString lost;
    for (qsizetype i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const qsizetype n = byte >= 0x81 && byte <= 0xFE && i + 1 < line.size() ? 2 : 1;
        const QByteArray unit = line.mid(i, n);
        const QString text = fromGbk(unit);
        if (text.contains(QChar::ReplacementCharacter) || toGbk(text) != unit) {
            for (const char c : unit)
                lost += QStringLiteral("%1 ")
                            .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'))
                            .toUpper();
        }
        i += n;
    }
    return lost;
}

// Names every line of a parameter file whose bytes are not all GBK, which reading
// turns into U+FFFD. True when there are any.
bool namesLinesGbkLoses(const QString& path, const QString& prefix) {
    QFile file(path);
    if (!openRegularFileForReading(file, path))
        return false;
    const QList<QByteArray> lines = readLines(file, kParameterFileLines, kMaxParameterFileBytes);
    bool any = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (toGbk(fromGbk(line)) == line)
            continue;
        QString lost = bytesGbkLoses(line);
        if (lost.size() > 60)
            lost = lost.left(60) +
                   QCoreApplication::translate("hb362-cli", "... (%1 bytes) ").arg(lost.size() / 3);
        printMessage(QCoreApplication::translate(
                         "hb362-cli", "%1%2 line %3: the bytes %4are not GBK and are lost")
                         .arg(prefix, printable(path))
                         .arg(i + 1)
                         .arg(lost));
        any = true;
    }
    return any;
}

} // namespace

int runConvert(const Options& options) {
    // Both names have a known extension: the arguments were checked.
    const auto from = formatOfName(options.file);
    const auto to = formatOfName(options.second);
    if (const QString problem = outputProblem(options.second); !problem.isEmpty()) {
        printMessage(QCoreApplication::translate("hb362-cli", "cannot write %1: %2")
                         .arg(printable(options.second), problem));
        return kExitBadUsage;
    }
    // OUT may be IN under another name (a symbolic or hard link): writing it would
    // destroy what is being converted.
    std::error_code sameError;
    if (std::filesystem::equivalent(std::filesystem::path(options.file.toStdU16String()),
                                    std::filesystem::path(options.second.toStdU16String()),
                                    sameError)) {
        printMessage(QCoreApplication::translate(
                         "hb362-cli", "cannot write %1: it is the file %2 itself; nothing was "
                                      "written")
                         .arg(printable(options.second), printable(options.file)));
        return kExitBadUsage;
    }
    auto values = readSetFile(options.file);
    if (!values)
        return kExitBadUsage;
    // Text that reading turned into U+FFFD would be lost for good: named, and only
    // converted when asked to.
    const bool lossy =
        *from == SetFormat::ParameterFile &&
        namesLinesGbkLoses(options.file, options.lossy
                                             ? QCoreApplication::translate("hb362-cli", "warning: ")
                                             : QString());
    if (lossy && !options.lossy) {
        printMessage(QCoreApplication::translate("hb362-cli",
                                                 "nothing was written; --lossy converts anyway"));
        return kExitBadUsage;
    }
    if (*from == SetFormat::ParameterFile && !lossy &&
        !writtenAsTheProgramWrites(options.file, *values))
        printMessage(QCoreApplication::translate(
                         "hb362-cli", "note: %1 holds lines this program does not write; only the "
                                      "set it describes is converted")
                         .arg(printable(options.file)));
    // What GBK could not decode is dropped: U+FFFD is no text a set may hold, and a
    // file that held it could not be read back.
    if (lossy) {
        for (QString& baud : values->baudRates)
            baud.remove(QChar::ReplacementCharacter);
        for (auto& entry : values->codes)
            for (QString& code : entry)
                code.remove(QChar::ReplacementCharacter);
    }
    if (!writeSetFile(options.second, *to, *values))
        return kExitBadUsage;
    printMessage(
        QCoreApplication::translate("hb362-cli", "wrote %1").arg(printable(options.second)));
    return kExitDone;
}

} // namespace hb362::cli
