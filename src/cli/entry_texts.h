#pragma once

#include <QString>

namespace hb362 {
struct UnsendableCode;
}

namespace hb362::cli {

// "page 3 (中控串口到VOD) entry 12": how every message names an entry.
QString entryName(int page, int entry);

// Names an unsendable code for people: where it is and what is wrong with it.
QString refusalText(const UnsendableCode& code, const QString& text);

} // namespace hb362::cli
