#include "blocks.h"

#include "code_text.h"

#include <QStringList>

#include <array>

namespace hb362 {

namespace {

QString flagDigits(int flag) {
    return PadZero(QString::number(flag), 2);
}

// A flag byte read as a decimal number; only 0, 1 and 2 are taken.
std::optional<int> flagFromDigits(const QString& digits) {
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (!ok || digits.size() != 2 || !digits[0].isDigit() || !digits[1].isDigit() ||
        !isValidFlag(value))
        return std::nullopt;
    return value;
}

// The bytes a code's digits fill: a lone last digit is a byte of its own.
int carriedBytes(qsizetype digits) {
    return int((digits + 1) / 2);
}

} // namespace

QString buildSystemBlock(const ParameterValues& values) {
    QString text = QStringLiteral("88 68 66 88 ");
    for (const QString& baud : values.baudRates)
        text += BaudToCode(baud) + QLatin1Char(' ');
    text += flagDigits(values.serialFlag) + QLatin1Char(' ');
    text += flagDigits(values.keyboardFlag) + QLatin1Char(' ');
    text += QStringLiteral("00 ").repeated(486);
    text += ChecksumHex(text) + QLatin1Char(' ');
    return text;
}

SystemBlockContent parseSystemBlock(const QString& compact) {
    SystemBlockContent content;
    for (int k = 0; k < kBaudSlots; ++k)
        content.baudRates[k] = CodeToBaud(compact.mid(8 + 2 * k, 2));
    content.serialFlag = flagFromDigits(compact.mid(14, 2));
    content.keyboardFlag = flagFromDigits(compact.mid(16, 2));
    return content;
}

CodeProblem checkCode(const QString& code) {
    // The digits are the characters other than blanks.
    qsizetype digits = 0;
    for (QChar c : code) {
        if (c == u' ')
            continue;
        if (!isHexDigit(c))
            return CodeProblem::NotHex;
        ++digits;
    }
    // A count of 9 or more reads back empty, and only 8 data bytes travel.
    if (digits > 2 * kCodeBytes)
        return CodeProblem::TooLong;
    return CodeProblem::None;
}

std::optional<UnsendableCode> findUnsendableCode(const ParameterValues& values) {
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            const CodeProblem problem = checkCode(values.code(entry, page));
            if (problem != CodeProblem::None)
                return UnsendableCode{page, entry, problem};
        }
    }
    return std::nullopt;
}

std::optional<int> findUnsendableBaud(const ParameterValues& values) {
    for (int k = 1; k <= kBaudSlots; ++k) {
        if (!baudTexts().contains(values.baudRates[k - 1]))
            return k;
    }
    return std::nullopt;
}

QString buildPageBlock(const ParameterValues& values, int page) {
    // The 496 cells as bytes first, written out as digits in one go at the end.
    QByteArray cells(kBlockBytes, Qt::Uninitialized);
    char* cell = cells.data();
    int sum = 0;
    auto put = [&](int value) {
        *cell++ = static_cast<char>(value);
        sum = AddMod256(value, sum);
    };
    for (int entry = 1; entry <= kEntries; ++entry) {
        // The code without its blanks: how many digits, and the values of the first
        // ones, which fill the entry's bytes as hexValue reads them.
        std::array<unsigned char, 2 * kCodeBytes> first{};
        qsizetype digits = 0;
        for (const QChar c : values.code(entry, page)) {
            if (c == u' ')
                continue;
            if (digits < 2 * kCodeBytes)
                first[digits] = static_cast<unsigned char>(hexDigitValue(c));
            ++digits;
        }
        put(carriedBytes(digits));
        for (qsizetype at = 0; at < 2 * kCodeBytes; at += 2) {
            // Two digits, a lone last one, or none.
            put(at + 1 < digits ? 16 * first[at] + first[at + 1] : first[at]);
        }
    }
    put(sum);
    // Two upper-case digits a cell, a blank between cells.
    return QString::fromLatin1(cells.toHex(' ')).toUpper();
}

std::array<QString, kEntries> parsePageBlock(const QString& compact) {
    std::array<QString, kEntries> codes;
    const QStringView all(compact);
    // The two digits at p, fewer where a short text ends.
    const auto pair = [all](qsizetype p) {
        return p < all.size() ? all.sliced(p, qMin<qsizetype>(2, all.size() - p)) : QStringView();
    };
    for (int e = 0; e < kEntries; ++e) {
        const qsizetype p = 18 * e;
        const int n = hexValue(pair(p));
        if (n < 1 || n > kCodeBytes)
            continue;
        QString& code = codes[e];
        code.reserve(3 * n);
        for (int j = 1; j <= n; ++j) {
            code += pair(p + 2 * j);
            code += QLatin1Char(' ');
        }
    }
    return codes;
}

} // namespace hb362
