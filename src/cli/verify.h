#pragma once

#include "params/parameter_values.h"

#include <QList>
#include <QString>
#include <array>

namespace hb362::cli {

// What a controller holds after a download of values, as an upload reads it back:
// each code through its page block (every byte followed by a blank, "" for none,
// odd digit counts and long codes cut as the block cuts them), each baud text
// through its baud code. Every code must be sendable.
ParameterValues storedForm(const ParameterValues& values);

struct Difference {
    QString where;    // "page 3 (中控串口到VOD) entry 12", "baud rate 2", ...
    QString expected; // as the controller should hold it
    QString actual;   // as it was read back
};

// Every field in which actual differs from expected, system block first, then
// page by page and entry by entry. Codes count as equal when they hold the same
// digits, whatever their blanks and letter case ("0a0b" and "0A 0B "); an entry with a
// name in names carries it in `where`.
QList<Difference> differences(const ParameterValues& expected, const ParameterValues& actual,
                              const std::array<QString, kEntries>& names = {});

} // namespace hb362::cli
