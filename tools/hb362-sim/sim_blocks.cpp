/*
 * Encodes a parameter set into the 496-byte upload blocks and decodes downloaded blocks back into
 * it, using its own text-to-byte conversion. Both block builders end in closeBlock, which pads the
 * block to 495 bytes and appends the byte sum. Both decoders begin with check, which tests size
 * and sum before any field is read, so a refused block leaves values untouched. Codes go out
 * through codeBytes and come back through codeText, so a set that makes the round trip returns
 * with upper-case digits and a blank after every byte.
 */
#include "sim_blocks.h"

#include <QList>
#include <array>

namespace hb362::sim {

namespace {

const std::array<const char*, 7> kRates{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
constexpr int kCodeBytes = 8;
// 55 entries of 9 bytes fill 495 bytes, which is exactly the block less its checksum byte.
constexpr int kEntryBytes = 1 + kCodeBytes;

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The bytes a code text holds as the controller keeps it: digit pairs, blanks between
// them meaning nothing, a lone last digit a byte of its own, at most 8 bytes.
QByteArray codeBytes(const QString& code) {
    // Non-hex characters are skipped before pairing: "0a 0B" gives 0A 0B, "123" gives 12 03, and
    // digits past the sixteenth are dropped.
    QList<int> digits;
    for (const QChar c : code) {
        const int d = digitValue(c);
        if (d >= 0)
            digits << d;
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < digits.size() && bytes.size() < kCodeBytes; i += 2)
        bytes += char(i + 1 < digits.size() ? digits[i] * 16 + digits[i + 1] : digits[i]);
    return bytes;
}

// Each byte becomes two upper-case digits and a blank, so the bytes 0A 0B read back as "0A 0B ".
QString codeText(const QByteArray& bytes) {
    QString text;
    for (const char b : bytes)
        text += QStringLiteral("%1 ").arg(uchar(b), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// resize also cuts a longer block down to 495 bytes, so the result is always kBlockSize bytes once
// the sum is appended.
void closeBlock(QByteArray& block) {
    block.resize(kBlockSize - 1, '\0');
    uchar sum = 0;
    for (const char b : block)
        sum = uchar(sum + uchar(b));
    block += char(sum);
}

BlockVerdict check(const QByteArray& block) {
    if (block.size() != kBlockSize)
        return BlockVerdict::WrongSize;
    uchar sum = 0;
    for (int i = 0; i < kBlockSize - 1; ++i)
        sum = uchar(sum + uchar(block[i]));
    return sum == uchar(block[kBlockSize - 1]) ? BlockVerdict::Kept : BlockVerdict::WrongChecksum;
}

} // namespace

QByteArray systemBlock(const ParameterValues& values) {
    QByteArray block("\x88\x68\x66\x88", 4);
    for (const QString& rate : values.baudRates) {
        int code = 1; // a rate the controller has no code for goes as 1200
        for (int i = 0; i < int(kRates.size()); ++i) {
            if (rate == QLatin1String(kRates[i]))
                code = i + 1;
        }
        block += char(code);
    }
    block += char(values.serialFlag);
    block += char(values.keyboardFlag);
    closeBlock(block);
    return block;
}

QByteArray pageBlock(const ParameterValues& values, int page) {
    QByteArray block;
    for (int entry = 1; entry <= kEntries; ++entry) {
        const QByteArray bytes = codeBytes(values.code(entry, page));
        block += char(bytes.size());
        block += bytes;
        block += QByteArray(kCodeBytes - bytes.size(), '\0');
    }
    closeBlock(block);
    return block;
}

BlockVerdict keepSystemBlock(const QByteArray& block, ParameterValues& values) {
    if (const BlockVerdict v = check(block); v != BlockVerdict::Kept)
        return v;
    // The header is checked only after size and sum have passed, so a short block reports a wrong
    // size even when its header is also bad.
    if (!block.startsWith(QByteArray("\x88\x68\x66\x88", 4)))
        return BlockVerdict::WrongHeader;
    for (int k = 0; k < kBaudSlots; ++k) {
        const int code = uchar(block[4 + k]);
        // A code outside 1..7 is kept as 1200, matching how an unknown rate is sent on the way
        // out.
        values.baudRates[k] = QLatin1String(code >= 1 && code <= 7 ? kRates[code - 1] : kRates[0]);
    }
    // A flag byte other than 0, 1 or 2 leaves the flag as it was.
    if (const int f = uchar(block[7]); f <= 2)
        values.serialFlag = f;
    if (const int f = uchar(block[8]); f <= 2)
        values.keyboardFlag = f;
    return BlockVerdict::Kept;
}

BlockVerdict keepPageBlock(const QByteArray& block, int page, ParameterValues& values) {
    if (const BlockVerdict v = check(block); v != BlockVerdict::Kept)
        return v;
    for (int entry = 1; entry <= kEntries; ++entry) {
        // Entry 3 starts at offset 18: its count byte is there and its data runs from offset 19.
        const qsizetype at = qsizetype(entry - 1) * kEntryBytes;
        const int count = uchar(block[at]);
        // A count of 9 or more keeps nothing.
        values.code(entry, page) =
            count <= kCodeBytes ? codeText(block.mid(at + 1, count)) : QString();
    }
    return BlockVerdict::Kept;
}

const char* verdictWords(BlockVerdict verdict) {
    switch (verdict) {
    case BlockVerdict::Kept:
        return "kept";
    case BlockVerdict::WrongSize:
        return "a wrong size";
    case BlockVerdict::WrongHeader:
        return "a wrong header";
    case BlockVerdict::WrongChecksum:
        return "a wrong checksum";
    }
    return "";
}

} // namespace hb362::sim
