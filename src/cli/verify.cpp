/*
 * Predicts what a controller should hold after a download and lists where the read-back values
 * disagree. storedForm does not copy the values. It builds each block and parses it again, so the
 * expected side carries the same cut codes and baud fallbacks that an upload produces. differences
 * then compares expected with actual, flags first and codes after.
 */
#include "verify.h"

#include "console.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "params/settings_file.h"

namespace hb362::cli {

ParameterValues storedForm(const ParameterValues& values) {
    ParameterValues stored = values;
    // Reparsed rather than copied: a baud text outside the table is built as code 01 and so reads
    // back as the first rate.
    const SystemBlockContent system = parseSystemBlock(withoutBlanks(buildSystemBlock(values)));
    stored.baudRates = system.baudRates;
    // A flag outside 0..2 parses as absent, and the given value is kept in its place.
    stored.serialFlag = system.serialFlag.value_or(values.serialFlag);
    stored.keyboardFlag = system.keyboardFlag.value_or(values.keyboardFlag);
    for (int page = 1; page <= kPages; ++page) {
        // withoutBlanks gives the compact form that parsePageBlock reads by position, entry e
        // starting at digit 18*e.
        const auto codes = parsePageBlock(withoutBlanks(buildPageBlock(values, page)));
        for (int entry = 1; entry <= kEntries; ++entry)
            stored.code(entry, page) = codes[entry - 1];
    }
    return stored;
}

namespace {

// Used for the comparison only; each Difference still shows both codes as they were written.
QString codeDigits(const QString& code) {
    return withoutBlanks(code).toUpper();
}

} // namespace

QList<Difference> differences(const ParameterValues& expected, const ParameterValues& actual,
                              const std::array<QString, kEntries>& names) {
    QList<Difference> found;
    for (int k = 1; k <= kBaudSlots; ++k) {
        if (expected.baudRates[k - 1] != actual.baudRates[k - 1])
            found.append({QStringLiteral("baud rate %1").arg(k), expected.baudRates[k - 1],
                          actual.baudRates[k - 1]});
    }
    if (expected.serialFlag != actual.serialFlag)
        found.append({QStringLiteral("serial flag"), QString::number(expected.serialFlag),
                      QString::number(actual.serialFlag)});
    if (expected.keyboardFlag != actual.keyboardFlag)
        found.append({QStringLiteral("keyboard flag"), QString::number(expected.keyboardFlag),
                      QString::number(actual.keyboardFlag)});
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            if (codeDigits(expected.code(entry, page)) == codeDigits(actual.code(entry, page)))
                continue;
            QString where = entryName(page, entry);
            // names is indexed by entry alone, so one name labels that entry on every page.
            if (const QString& name = names[entry - 1]; !name.isEmpty())
                where += QStringLiteral(" \"%1\"").arg(name);
            found.append({where, expected.code(entry, page), actual.code(entry, page)});
        }
    }
    return found;
}

} // namespace hb362::cli
