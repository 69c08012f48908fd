#pragma once

#include <QString>

#include <array>

namespace hb362 {

// Puts "0" in front of text until it is width characters long; never cuts.
QString PadZero(const QString& text, int width);

// (a + b) modulo 256 for a, b in 0..255.
inline int AddMod256(int a, int b) {
    const int s = a + b;
    return s >= 256 ? s - 256 : s;
}

// 8-bit sum of the bytes of a byte text ("F5 BB" -> "B0"), "" for "".
QString ChecksumHex(const QString& byteText);

// "9600" -> "04"; anything not in the table -> "01".
QString BaudToCode(const QString& baud);

// "04" -> "9600"; anything not in the table -> "1200".
QString CodeToBaud(const QString& code);

// The seven baud texts in the order the combos and the scan use.
const QStringList& baudTexts();

// The value of a hexadecimal digit, 0 for any other character. By table: blocks are
// read and summed 496 cells at a time.
inline int hexDigitValue(QChar c) {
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
    const char16_t u = c.unicode();
    return u < kValues.size() ? kValues[u] : 0;
}

// The value of one or two hexadecimal digits; non-digits count as 0, as the
// controller's own tools read them.
int hexValue(QStringView digits);

// A value 0..255 as two upper-case hexadecimal digits.
QString hexByte(int value);

bool isHexDigit(QChar c);

// Removes every blank (U+0020).
QString withoutBlanks(const QString& text);

} // namespace hb362
