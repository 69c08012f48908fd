#pragma once

#include "parameter_values.h"

#include <QString>
#include <optional>

namespace hb362 {

constexpr int kBlockBytes = 496;
constexpr int kBlockDigits = 2 * kBlockBytes; // 992 digits in the compact form
constexpr int kCodeBytes = 8;                 // data bytes an entry carries and keeps

// The system block as byte text: 88 68 66 88, three baud codes, two flags, 486 zero
// bytes and the checksum; 1488 characters ending with a blank.
QString buildSystemBlock(const ParameterValues& values);

// What an upload takes from the system block (compact form, 992 digits).
struct SystemBlockContent {
    std::array<QString, kBaudSlots> baudRates;
    std::optional<int> serialFlag; // absent: the byte was not 00, 01 or 02
    std::optional<int> keyboardFlag;
};
SystemBlockContent parseSystemBlock(const QString& compact);

// Why a code cannot become part of a page block; NotBaudRate: a baud text that is
// none of the seven rates, which no baud code can tell the controller.
enum class CodeProblem { None, NotHex, TooLong, NotBaudRate };
CodeProblem checkCode(const QString& code);

struct UnsendableCode {
    int page = 0; // 0 with NotBaudRate
    int entry = 0;
    CodeProblem problem = CodeProblem::None;
    int baudSlot = 0; // 1..3 with NotBaudRate
};
// The first code (page by page, entry by entry) that cannot be sent, if any.
std::optional<UnsendableCode> findUnsendableCode(const ParameterValues& values);

// The first baud slot (1..3) whose text is not one of the seven rates, if any.
std::optional<int> findUnsendableBaud(const ParameterValues& values);

// The page block of one page as byte text: 55 entries of a count byte and 8 data
// bytes, then the checksum digits without a trailing blank. The count is the number
// of bytes carried, a lone last digit being a byte of its own ("1" goes as 01 01,
// "12345" as 03 12 34 05). Every code of the page must pass checkCode().
QString buildPageBlock(const ParameterValues& values, int page);

// The 55 codes an upload takes from a page block (compact form, 992 digits): each
// byte followed by a blank, "" where the count is 0 or 9 and more.
std::array<QString, kEntries> parsePageBlock(const QString& compact);

} // namespace hb362
