#include "byte_text.h"

#include <array>

namespace hb362 {

namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

// -1 for anything that is not a hexadecimal digit. By table: a burst of bytes is
// read two digits at a time.
int digitValue(QChar c) {
    static constexpr auto kValues = [] {
        std::array<signed char, 128> values{};
        values.fill(-1);
        for (int d = 0; d < 10; ++d)
            values['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d) {
            values['A' + d] = static_cast<signed char>(10 + d);
            values['a' + d] = static_cast<signed char>(10 + d);
        }
        return values;
    }();
    const char16_t u = c.unicode();
    return u < kValues.size() ? kValues[u] : -1;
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
    QByteArray bytes(groups, Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* const chars = text.constData();
    for (qsizetype k = 0; k < groups; ++k) {
        // Up to two digits from the group's first position; reading stops at the
        // first character that is not a digit, as a hexadecimal conversion would.
        const qsizetype first = 3 * k;
        int value = digitValue(chars[first]);
        if (value < 0) {
            value = 0;
        } else if (first + 1 < text.size()) {
            if (const int d = digitValue(chars[first + 1]); d >= 0)
                value = value * 16 + d;
        }
        out[k] = static_cast<char>(value);
    }
    return bytes;
}

} // namespace hb362
