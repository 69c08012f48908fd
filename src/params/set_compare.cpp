/*
 * Compares two parameter sets as a controller would keep them and names the places where they
 * differ. storedForm sends each value through the block builders and parsers. differences compares
 * those stored forms field by field but reports the caller's own texts. entryLabel and
 * translatedPlace turn a difference's place into English data or a translated message.
 */
#include "set_compare.h"

#include "blocks.h"
#include "code_text.h"
#include "parameter_file.h"

#include <QCoreApplication>

namespace hb362 {

ParameterValues storedForm(const ParameterValues& values) {
    ParameterValues stored = values;
    // Rebuilding the system block and parsing it back without blanks gives the baud texts and
    // flags a controller would report. A flag that the parse does not yield keeps the given value.
    const SystemBlockContent system = parseSystemBlock(withoutBlanks(buildSystemBlock(values)));
    stored.baudRates = system.baudRates;
    stored.serialFlag = system.serialFlag.value_or(values.serialFlag);
    stored.keyboardFlag = system.keyboardFlag.value_or(values.keyboardFlag);
    for (int page = 1; page <= kPages; ++page) {
        // Each page block is rebuilt and parsed on its own, and its parsed codes overwrite every
        // entry of that page in the copy.
        const auto codes = parsePageBlock(withoutBlanks(buildPageBlock(values, page)));
        for (int entry = 1; entry <= kEntries; ++entry)
            stored.code(entry, page) = codes[entry - 1];
    }
    return stored;
}

QString entryLabel(int page, int entry) {
    return QStringLiteral("page %1 (%2) entry %3").arg(page).arg(pageCaption(page)).arg(entry);
}

QString translatedPlace(const Difference& d) {
    if (d.page > 0) {
        // The label, then the entry's name in quotes when it has one.
        const QString label = entryLabel(d.page, d.entry);
        // Only the label is translated. The English label's length is cut from where, so a quoted
        // entry name that differences appended follows the translated label unchanged.
        return QCoreApplication::translate("hb362-params", "page %1 (%2) entry %3")
                   .arg(d.page)
                   .arg(pageCaption(d.page))
                   .arg(d.entry) +
               d.where.mid(label.size());
    }
    // mid(10) drops the ten characters of "baud rate ", so "baud rate 2" yields the slot text "2".
    if (d.where.startsWith(u"baud rate "))
        return QCoreApplication::translate("hb362-params", "baud rate %1").arg(d.where.mid(10));
    if (d.where == u"serial flag")
        return QCoreApplication::translate("hb362-params", "serial flag");
    if (d.where == u"keyboard flag")
        return QCoreApplication::translate("hb362-params", "keyboard flag");
    return d.where;
}

QList<Difference> differences(const ParameterValues& expected, const ParameterValues& actual,
                              const std::array<QString, kEntries>& names) {
    // Equality is decided on the stored forms, but each Difference carries the caller's own texts
    // from expected and actual.
    const ParameterValues want = storedForm(expected);
    const ParameterValues got = storedForm(actual);
    QList<Difference> found;
    for (int k = 1; k <= kBaudSlots; ++k) {
        if (want.baudRates[k - 1] != got.baudRates[k - 1])
            found.append({QStringLiteral("baud rate %1").arg(k), expected.baudRates[k - 1],
                          actual.baudRates[k - 1]});
    }
    if (want.serialFlag != got.serialFlag)
        found.append({QStringLiteral("serial flag"), QString::number(expected.serialFlag),
                      QString::number(actual.serialFlag)});
    if (want.keyboardFlag != got.keyboardFlag)
        found.append({QStringLiteral("keyboard flag"), QString::number(expected.keyboardFlag),
                      QString::number(actual.keyboardFlag)});
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            if (want.code(entry, page) == got.code(entry, page))
                continue;
            QString where = entryLabel(page, entry);
            if (const QString& name = names[entry - 1]; !name.isEmpty())
                where += QStringLiteral(" \"%1\"").arg(name);
            found.append(
                {where, expected.code(entry, page), actual.code(entry, page), page, entry});
        }
    }
    return found;
}

} // namespace hb362
