#pragma once

#include "parameter_values.h"

#include <QList>
#include <QString>
#include <array>

namespace hb362 {

// What a controller holds after a download of values, as an upload reads it back:
// each code through its page block (every byte followed by a blank, "" for none, a
// lone last digit as a byte of its own), each baud text through its baud code. Every
// code must be sendable.
ParameterValues storedForm(const ParameterValues& values);

struct Difference {
    QString where;    // "page 3 (中控串口到VOD) entry 12", "baud rate 2", ...
    QString expected; // as the template or file says it
    QString actual;   // as it was read back
    int page = 0;     // 1..7 for a code, 0 for the system block
    int entry = 0;
};

// "page 3 (中控串口到VOD) entry 12": how every message names an entry. In English
// whatever the language: it is also data (the station's CSV log).
QString entryLabel(int page, int entry);

// A difference's where in the language of the installed catalogue (context
// "hb362-params"), for messages to people.
QString translatedPlace(const Difference& d);

// Every field in which the controller holding actual differs from one that was sent
// expected, system block first, then page by page and entry by entry. Both sides are
// compared as the controller keeps them: "0a0b", "0A 0B " and "0A0B" are the same
// code, "1" is kept as "01 ". An entry with a name in names carries it in `where`.
QList<Difference> differences(const ParameterValues& expected, const ParameterValues& actual,
                              const std::array<QString, kEntries>& names = {});

} // namespace hb362
