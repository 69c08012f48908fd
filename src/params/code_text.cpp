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
    // A digit's value by table: blocks are read and summed 496 cells at a time.
    static constexpr auto kValues = [] {
        std::array<unsigned char, 128> values{};
        for (int d = 0; d < 10; ++d)
            values['0' + d] = static_cast<unsigned char>(d);
        for (int d = 0; d < 6; ++d) {
            values['a' + d] = static_cast<unsigned char>(10 + d);
            values['A' + d] = static_cast<unsigned char>(10 + d);
        }
        return values;
    }();
    int v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        v = v * 16 + (u < kValues.size() ? kValues[u] : 0);
    }
    return v;
}

QString hexByte(int value) {
    // Made in place: a block is built from 496 of these.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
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
    int sum = 0;
    for (qsizetype k = 0; k < byteText.size(); k += 3)
        sum = AddMod256(hexValue(QStringView(byteText.constData() + k,
                                             qMin<qsizetype>(2, byteText.size() - k))) &
                            0xFF,
                        sum);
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
    return hexByte(i < 0 ? 1 : int(i) + 1);
}

QString CodeToBaud(const QString& code) {
    // The codes are "01" to "07", in the order of the table.
    const QStringList& texts = baudTexts();
    if (code.size() == 2 && code[0] == u'0') {
        const qsizetype i = code[1].unicode() - u'1';
        if (i >= 0 && i < texts.size())
            return texts[i];
    }
    return texts[0];
}

} // namespace hb362
