#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "set_files.h"

#include "params/gbk_text.h"
#include "params/parameter_file.h"

#include <QFile>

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

} // namespace

int runConvert(const Options& options) {
    // Both names have a known extension: the arguments were checked.
    const auto from = formatOfName(options.file);
    const auto to = formatOfName(options.second);
    if (const QString problem = outputProblem(options.second); !problem.isEmpty()) {
        printMessage(QStringLiteral("cannot write %1: %2").arg(printable(options.second), problem));
        return kExitBadUsage;
    }
    const auto values = readSetFile(options.file);
    if (!values)
        return kExitBadUsage;
    if (*from == SetFormat::ParameterFile && !writtenAsTheProgramWrites(options.file, *values))
        printMessage(QStringLiteral("note: %1 holds lines this program does not write; only the "
                                    "set it describes is converted")
                         .arg(printable(options.file)));
    if (!writeSetFile(options.second, *to, *values))
        return kExitBadUsage;
    printMessage(QStringLiteral("wrote %1").arg(printable(options.second)));
    return kExitDone;
}

} // namespace hb362::cli
