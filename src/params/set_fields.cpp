/*
 * Checks and gathers the fields of a set that is read field by field. fileTextProblem tells
 * whether a text can stand in a parameter file. The SetFields setters check the range first, then
 * repeats, then the value or text, and they mark a field seen only once it is stored. missing then
 * walks baud slots, flags and pages in that order and reports the first field never stored.
 */
#include "set_fields.h"

#include "gbk_text.h"
#include "set_labels.h"

#include <QCoreApplication>

#include <algorithm>

namespace hb362 {

QString fileTextProblem(const QString& text) {
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QCoreApplication::translate("hb362-params",
                                           "a line break cannot stand in a parameter file");
    // ASCII is GBK as it is, and most texts are: no need to encode them to know.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }) ||
        toGbk(text))
        return QString();
    // Name the first character GBK lacks by its number: it may not print.
    for (const char32_t c : text.toUcs4()) {
        // Each code point is encoded alone, and the first refused one is named in uppercase hex
        // padded to four digits: 0x3a9 becomes "U+03A9".
        if (!toGbk(QString::fromUcs4(&c, 1)))
            return QCoreApplication::translate("hb362-params", "GBK cannot hold the character U+") +
                   QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
    }
    // Reached when every character encodes alone but the whole text does not.
    return QCoreApplication::translate("hb362-params", "GBK cannot hold this text");
}

QString SetFields::setBaud(int slot, const QString& text) {
    if (slot < 1 || slot > kBaudSlots)
        return QCoreApplication::translate("hb362-params", "there is no baud rate %1 (1 to %2)")
            .arg(slot)
            .arg(kBaudSlots);
    // A slot already stored is refused even when the same text is given again.
    if (baudSeen_[slot - 1])
        return QCoreApplication::translate("hb362-params", "baud rate %1 is given twice").arg(slot);
    if (const QString problem = fileTextProblem(text); !problem.isEmpty())
        return problem;
    // Marked seen only after the text passes, so a refused text leaves the slot missing.
    baudSeen_[slot - 1] = true;
    values_.baudRates[slot - 1] = text;
    return QString();
}

QString SetFields::setFlag(int flag, int value) {
    if (flag < 1 || flag > kFlagCount)
        return QCoreApplication::translate("hb362-params", "there is no flag %1 (1 to %2)")
            .arg(flag)
            .arg(kFlagCount);
    if (flagSeen_[flag - 1])
        return QCoreApplication::translate("hb362-params", "flag %1 is given twice").arg(flag);
    // The value is checked after the flag number and the repeat, so a bad flag number is reported
    // ahead of a bad value.
    if (!isValidFlag(value))
        return QCoreApplication::translate("hb362-params", "a flag is 0, 1 or 2, not %1")
            .arg(value);
    flagSeen_[flag - 1] = true;
    setFlagValue(values_, flag, value);
    return QString();
}

QString SetFields::setCode(int page, int entry, const QString& text) {
    if (page < 1 || page > kPages)
        return QCoreApplication::translate("hb362-params", "there is no page %1 (1 to %2)")
            .arg(page)
            .arg(kPages);
    if (entry < 1 || entry > kEntries)
        return QCoreApplication::translate("hb362-params", "there is no entry %1 (1 to %2)")
            .arg(entry)
            .arg(kEntries);
    // The page and entry range checks come first, so codeSeen_ is indexed only within its bounds.
    if (codeSeen_[page - 1][entry - 1])
        return QCoreApplication::translate("hb362-params", "page %1 entry %2 is given twice")
            .arg(page)
            .arg(entry);
    if (const QString problem = fileTextProblem(text); !problem.isEmpty())
        return problem;
    codeSeen_[page - 1][entry - 1] = true;
    values_.code(entry, page) = text;
    return QString();
}

// Scans in a fixed order: baud slots, then flags, then page 1 entries 1 to 55, and so on. It stops
// at the first gap, so only one missing field is named.
QString SetFields::missing() const {
    for (int slot = 1; slot <= kBaudSlots; ++slot) {
        if (!baudSeen_[slot - 1])
            return QCoreApplication::translate("hb362-params", "baud rate %1 (%2) is missing")
                .arg(slot)
                .arg(baudCaption(slot));
    }
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        if (!flagSeen_[flag - 1])
            return QCoreApplication::translate("hb362-params", "flag %1 (%2) is missing")
                .arg(flag)
                .arg(flagCaption(flag));
    }
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            if (!codeSeen_[page - 1][entry - 1])
                return QCoreApplication::translate("hb362-params", "page %1 entry %2 is missing")
                    .arg(page)
                    .arg(entry);
        }
    }
    return QString();
}

} // namespace hb362
