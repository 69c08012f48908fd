/*
 * Prints a set file for people, or as JSON lines. The readable form lists baud slots, then flags,
 * then every entry of each page under the entry's name from the settings file. On the keyboard
 * page, a key name is added when the code maps to one.
 */
#include "commands.h"
#include "exit_codes.h"
#include "output.h"
#include "set_files.h"

#include "params/key_names.h"
#include "params/parameter_file.h"
#include "params/parameter_values.h"
#include "params/set_json.h"
#include "params/settings_file.h"

#include <QCoreApplication>

namespace hb362::cli {

namespace {

void printSet(const ParameterValues& values, const EntryNames& names) {
    printResult(QCoreApplication::translate("hb362-cli", "baud rates"));
    // Slots are numbered from 1, while baudRates is indexed from 0.
    for (int slot = 1; slot <= kBaudSlots; ++slot)
        printResult(QStringLiteral("  %1 %2  %3")
                        .arg(slot)
                        .arg(baudCaption(slot), quotedText(values.baudRates[slot - 1])));
    printResult(QCoreApplication::translate("hb362-cli", "flags"));
    for (int flag = 1; flag <= kFlagCount; ++flag)
        printResult(QStringLiteral("  %1 %2  %3")
                        .arg(flag)
                        .arg(flagCaption(flag))
                        .arg(flagValue(values, flag)));
    for (int page = 1; page <= kPages; ++page) {
        printResult(QCoreApplication::translate("hb362-cli", "page %1 %2")
                        .arg(page)
                        .arg(pageCaption(page)));
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& code = values.code(entry, page);
            QString line = QStringLiteral("  %1 %2  %3")
                               .arg(entry, 2)
                               .arg(printable(names[entry - 1]), quotedText(code));
            if (page == kKeyboardPage) {
                // The key name is added only when KeyName() returns non-empty text for the code's
                // key index.
                if (const QString key = KeyName(keyIndexOfCode(code)); !key.isEmpty())
                    line += QCoreApplication::translate("hb362-cli", "  key ") + key;
            }
            printResult(line);
        }
    }
}

} // namespace

int runShow(const Options& options) {
    const auto values = readSetFile(options.file);
    // readSetFile() has already printed the reason.
    if (!values)
        return kExitBadUsage;
    const EntryNames names = entryCaptions(kSettingsFile);
    if (options.json)
        // Line by line: a result line never carries a line break of its own.
        for (const QString& line :
             QString::fromUtf8(setToJson(*values, names)).chopped(1).split(u'\n'))
            printResult(line);
    else
        printSet(*values, names);
    return kExitDone;
}

} // namespace hb362::cli
