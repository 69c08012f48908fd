// Any bytes as text (Latin-1, and a second time as UTF-16) through the byte-text
// transport and the block builders and parsers. Invariants: byteTextToBytes gives
// one byte per started group of three characters and its bytes survive
// bytesToByteText and back; a well-formed byte text is read back to itself; the
// parsers take any 992-character text, give codes of at most 8 bytes each followed
// by a blank and flags of 0..2; every page whose codes pass checkCode makes a page
// block of 1487 characters with a correct checksum, whose short codes read back.
#include "fuzz_check.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "serial/byte_text.h"

#include <QStringList>

using namespace hb362;

namespace {

bool isUpperHex(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The value of byte i of a byte text that isByteText accepts.
int cellAt(const QString& text, int i) {
    const auto digit = [](QChar c) {
        return c.unicode() <= u'9' ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
    };
    return 16 * digit(text[3 * i]) + digit(text[3 * i + 1]);
}

// Two upper-case digits and a blank per byte.
bool isByteText(const QString& text) {
    if (text.size() % 3 != 0)
        return false;
    for (qsizetype i = 0; i < text.size(); i += 3) {
        if (!isUpperHex(text[i]) || !isUpperHex(text[i + 1]) || text[i + 2] != QLatin1Char(' '))
            return false;
    }
    return true;
}

void checkByteText(const QString& text) {
    const QByteArray bytes = byteTextToBytes(text);
    FUZZ_CHECK_EQ(bytes.size(), (text.size() + 2) / 3);
    const QString again = bytesToByteText(bytes);
    FUZZ_CHECK_EQ(again.size(), 3 * bytes.size());
    FUZZ_CHECK(isByteText(again));
    FUZZ_CHECK_EQ(byteTextToBytes(again), bytes);
    if (const QString upper = text.toUpper(); isByteText(upper))
        FUZZ_CHECK_EQ(again, upper);
}

// Exactly 992 characters: the text without blanks, cut or filled with "0".
QString compactOf(const QString& text) {
    QString compact = withoutBlanks(text).left(kBlockDigits);
    return compact + QString(kBlockDigits - compact.size(), QLatin1Char('0'));
}

bool isCodeText(const QString& code) {
    if (code.size() % 3 != 0 || code.size() > 3 * 8)
        return false;
    for (qsizetype i = 2; i < code.size(); i += 3) {
        if (code[i] != QLatin1Char(' '))
            return false;
    }
    return true;
}

// How an upload shows a code: upper-case pairs, each followed by a blank.
QString canonical(const QString& code) {
    const QString digits = withoutBlanks(code).toUpper();
    QString text;
    for (qsizetype i = 0; i < digits.size(); i += 2)
        text += digits.mid(i, 2) + QLatin1Char(' ');
    return text;
}

bool readsBackExactly(const QString& code) {
    const qsizetype digits = code.size() - code.count(QLatin1Char(' '));
    return digits % 2 == 0 && digits <= 16 && checkCode(code) == CodeProblem::None;
}

// Builds a page of the given codes (the unsendable ones left empty), checks the block
// and reads it back.
void checkPageBlock(const std::array<QString, kEntries>& codes, int page) {
    ParameterValues values;
    for (int e = 1; e <= kEntries; ++e) {
        if (checkCode(codes[e - 1]) == CodeProblem::None)
            values.code(e, page) = codes[e - 1];
    }
    const QString block = buildPageBlock(values, page);
    FUZZ_CHECK_EQ(block.size(), 3 * kBlockBytes - 1);
    FUZZ_CHECK(isByteText(block + QLatin1Char(' ')));

    // Read here, not with the transport's reader: the block is checked on its own terms.
    int sum = 0;
    for (int i = 0; i < kBlockBytes - 1; ++i)
        sum = (sum + cellAt(block, i)) % 256;
    FUZZ_CHECK_EQ(sum, cellAt(block, kBlockBytes - 1));

    const std::array<QString, kEntries> back = parsePageBlock(withoutBlanks(block));
    for (int e = 1; e <= kEntries; ++e) {
        const QString& code = values.code(e, page);
        if (readsBackExactly(code))
            FUZZ_CHECK_EQ(back[e - 1], canonical(code));
    }
}

void checkParsers(const QString& compact) {
    FUZZ_CHECK_EQ(compact.size(), kBlockDigits);
    const std::array<QString, kEntries> codes = parsePageBlock(compact);
    for (const QString& code : codes)
        FUZZ_CHECK(isCodeText(code));
    checkPageBlock(codes, 1);

    const SystemBlockContent system = parseSystemBlock(compact);
    for (const QString& baud : system.baudRates)
        FUZZ_CHECK(baudTexts().contains(baud));
    static const QStringList flagBytes{QStringLiteral("00"), QStringLiteral("01"),
                                       QStringLiteral("02")};
    FUZZ_CHECK_EQ(system.serialFlag.has_value(), flagBytes.contains(compact.mid(14, 2)));
    FUZZ_CHECK_EQ(system.keyboardFlag.has_value(), flagBytes.contains(compact.mid(16, 2)));
    if (system.serialFlag)
        FUZZ_CHECK(isValidFlag(*system.serialFlag));
    if (system.keyboardFlag)
        FUZZ_CHECK(isValidFlag(*system.keyboardFlag));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzzBytes(data, size);
    const QString text = QString::fromLatin1(raw);

    checkByteText(text);
    // Bytes survive the way through byte text unchanged.
    FUZZ_CHECK_EQ(byteTextToBytes(bytesToByteText(raw)), raw);

    checkParsers(compactOf(text));
    const QString wide = QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    checkParsers(compactOf(wide));

    // The first lines of the text as the codes of a page, as a user may have typed
    // them.
    std::array<QString, kEntries> typed;
    for (qsizetype e = 0, from = 0; e < kEntries; ++e) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        typed[e] = text.sliced(from, (end < 0 ? text.size() : end) - from);
        if (end < 0)
            break;
        from = end + 1;
    }
    checkPageBlock(typed, kPages);

    ParameterValues values;
    values.baudRates = {typed[0], typed[1], typed[2]};
    const QString system = buildSystemBlock(values);
    FUZZ_CHECK_EQ(system.size(), 3 * kBlockBytes);
    FUZZ_CHECK(isByteText(system));
    return 0;
}
