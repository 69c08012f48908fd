#include "commands.h"
#include "entry_texts.h"
#include "exit_codes.h"
#include "output.h"
#include "set_files.h"

#include "params/blocks.h"
#include "params/set_compare.h"
#include "params/set_labels.h"
#include "params/settings_file.h"

#include <QCoreApplication>
#include <QStringList>

namespace hb362::cli {

namespace {

const QString kController = QStringLiteral("controller");

QString change(const QString& a, const QString& b) {
    return quotedText(a) + QStringLiteral(" -> ") + quotedText(b);
}

// One line per field that differs, system fields first, then page by page. With
// kept, fields count as equal when a controller keeps them alike ("0a0b" and "0A 0B ",
// "1" and "01 "): one side is a controller, which holds the kept form only.
QStringList differingFields(const ParameterValues& a, const ParameterValues& b,
                            const EntryNames& names, bool kept) {
    // What a controller would hold of each side; a code it cannot hold is compared as
    // written.
    auto keptForm = [kept](const ParameterValues& v) {
        if (!kept || findUnsendableBaud(v) || findUnsendableCode(v))
            return v;
        return storedForm(v);
    };
    const ParameterValues ka = keptForm(a);
    const ParameterValues kb = keptForm(b);
    QStringList lines;
    for (int slot = 1; slot <= kBaudSlots; ++slot) {
        if (ka.baudRates[slot - 1] != kb.baudRates[slot - 1])
            lines << baudCaption(slot) + QStringLiteral(": ") +
                         change(a.baudRates[slot - 1], b.baudRates[slot - 1]);
    }
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        if (flagValue(ka, flag) != flagValue(kb, flag))
            lines << QStringLiteral("%1: %2 -> %3")
                         .arg(flagCaption(flag))
                         .arg(flagValue(a, flag))
                         .arg(flagValue(b, flag));
    }
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& x = a.code(entry, page);
            const QString& y = b.code(entry, page);
            if (ka.code(entry, page) != kb.code(entry, page))
                lines << QStringLiteral("%1 %2: %3")
                             .arg(entryName(page, entry), printable(names[entry - 1]),
                                  change(x, y));
        }
    }
    return lines;
}

} // namespace

int runDiff(const Options& options) {
    const bool aIsController = options.file == kController;
    const bool bIsController = options.second == kController;
    // Files first: a bad file fails before any port is opened.
    std::optional<ParameterValues> a, b;
    if (!aIsController && !(a = readSetFile(options.file)))
        return kExitBadUsage;
    if (!bIsController && !(b = readSetFile(options.second)))
        return kExitBadUsage;
    if (aIsController || bIsController) {
        ParameterValues uploaded;
        if (const int status = uploadFromController(options, uploaded))
            return status;
        (aIsController ? a : b) = uploaded;
    }

    const QStringList lines =
        differingFields(*a, *b, entryCaptions(kSettingsFile), aIsController || bIsController);
    for (const QString& line : lines)
        printResult(line);
    if (lines.isEmpty()) {
        printMessage(QCoreApplication::translate("hb362-cli", "the two sets are equal"));
        return kExitDone;
    }
    printMessage(
        lines.size() == 1
            ? QCoreApplication::translate("hb362-cli", "1 field differs")
            : QCoreApplication::translate("hb362-cli", "%1 fields differ").arg(lines.size()));
    return kExitDifferent;
}

} // namespace hb362::cli
