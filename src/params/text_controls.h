#pragma once

namespace hb362 {

// Characters that are never shown raw, wherever outside text is put in front of a
// person: the C0 and C1 controls and DEL, which a terminal obeys, and the characters
// that break a line or reorder text (line and paragraph separators, bidirectional
// embeddings, overrides and isolates).
constexpr bool isControlOrLayoutChar(char16_t u) {
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 ||
           (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace hb362
