#pragma once

#include <QString>

namespace hb362 {

constexpr int kKeyCount = 104;

// Name of key 1..104 of the on-screen keyboard; "" for any other index.
QString KeyName(int key);

// The key index a code holds: the code read as one hexadecimal number (trailing
// blanks ignored), if that is 1..104; otherwise 0 (no key).
int keyIndexOfCode(const QString& code);

// Two upper-case hexadecimal digits for a key index: the code the key picker stores.
QString keyCode(int key);

} // namespace hb362
