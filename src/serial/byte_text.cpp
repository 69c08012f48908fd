#include "byte_text.h"

namespace hb362 {

namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

// -1 for anything that is not a hexadecimal digit.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString bytesToByteText(const QByteArray& bytes) {
    // Built in place: large bursts go through here, one call per read.
    QString text(bytes.size() * 3, Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        *out++ = QChar(kDigits[v >> 4]);
        *out++ = QChar(kDigits[v & 0x0F]);
        *out++ = QChar(u' ');
    }
    return text;
}

QByteArray byteTextToBytes(const QString& text) {
    const qsizetype groups = (text.size() + 2) / 3;
    QByteArray bytes(groups, '\0');
    for (qsizetype k = 0; k < groups; ++k) {
        // Up to two digits from the group's first position; reading stops at the
        // first character that is not a digit, as a hexadecimal conversion would.
        int value = 0;
        for (qsizetype i = 3 * k; i < qMin(3 * k + 2, text.size()); ++i) {
            const int d = digitValue(text.at(i));
            if (d < 0)
                break;
            value = value * 16 + d;
        }
        bytes[k] = static_cast<char>(value);
    }
    return bytes;
}

} // namespace hb362
