#include "code_text.h"

#include <QStringList>

namespace hb362 {

QString PadZero(const QString& text, int width) {
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

int AddMod256(int a, int b) {
    int s = a + b;
    if (s >= 256)
        s -= 256;
    return s;
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

int hexValue(QStringView digits) {
    int v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = 0;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        v = v * 16 + d;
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
        sum = AddMod256(hexValue(byteText.mid(k, 2)) & 0xFF, sum);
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
    for (int i = 0; i < baudTexts().size(); ++i) {
        if (code == hexByte(i + 1))
            return baudTexts()[i];
    }
    return baudTexts()[0];
}

} // namespace hb362
