/*
 * Helpers for byte text, cells of two hexadecimal digits separated by blanks. They pad, test and
 * read digits, write a byte, strip blanks, sum bytes, and map baud texts to one-byte codes. The
 * checksum and hexValue both read digits through hexDigitValue, so a non-digit counts as 0 in
 * either. baudTexts is the single table that both baud directions index.
 */
#include "code_text.h"

#include <QStringList>

#include <array>

namespace hb362 {

QString PadZero(const QString& text, int width) {
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

int hexValue(QStringView digits) {
    int v = 0;
    for (QChar c : digits)
        v = v * 16 + hexDigitValue(c);
    return v;
}

QString hexByte(int value) {
    // Made in place: a block is built from 496 of these.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Only the low 8 bits are written: 300 (0x12C) gives "2C".
    const QChar text[2] = {QChar(kDigits[(value >> 4) & 0xF]), QChar(kDigits[value & 0xF])};
    return QString(text, 2);
}

QString withoutBlanks(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString ChecksumHex(const QString& byteText) {
    if (byteText.isEmpty())
        return QString();
    // Each byte's one or two digits, as hexValue reads them.
    const QChar* const text = byteText.constData();
    const qsizetype n = byteText.size();
    int sum = 0;
    // A cell is taken every three characters (digit, digit, blank). "F5 BB" gives 245 + 187 = 432,
    // less 256 = 176, "B0". A last cell cut to one digit counts as that digit alone.
    for (qsizetype k = 0; k < n; k += 3) {
        const int value = k + 1 < n ? 16 * hexDigitValue(text[k]) + hexDigitValue(text[k + 1])
                                    : hexDigitValue(text[k]);
        sum = AddMod256(value, sum);
    }
    // PadZero keeps a small sum two digits wide: 11 becomes "B", then "0B".
    return PadZero(QString::number(sum, 16).toUpper(), 2);
}

const QStringList& baudTexts() {
    static const QStringList texts{QStringLiteral("1200"),  QStringLiteral("2400"),
                                   QStringLiteral("4800"),  QStringLiteral("9600"),
                                   QStringLiteral("19200"), QStringLiteral("38400"),
                                   QStringLiteral("57600")};
    return texts;
}

QString BaudToCode(const QString& baud) {
    const qsizetype i = baudTexts().indexOf(baud);
    // The code is the table position plus one, so 9600 at index 3 gives "04".
    return hexByte(i < 0 ? 1 : int(i) + 1);
}

QString CodeToBaud(const QString& code) {
    // The codes are "01" to "07", in the order of the table.
    const QStringList& texts = baudTexts();
    if (code.size() == 2 && code[0] == u'0') {
        // Subtracting '1' maps "01".."07" to indices 0..6; "00" gives -1 and "08" gives 7, so both
        // fall through to the first rate.
        const qsizetype i = code[1].unicode() - u'1';
        if (i >= 0 && i < texts.size())
            return texts[i];
    }
    return texts[0];
}

} // namespace hb362
