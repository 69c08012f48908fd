/*
 * Builds the default parameter set in code, page by page and entry by entry, then overwrites entry
 * 1 of page 1 with a hand-typed code as the last step.
 */
#include "sample_set.h"

#include "params/code_text.h"

namespace hb362::sim {

ParameterValues sampleSet() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("4800")};
    v.serialFlag = 1;
    v.keyboardFlag = 0;
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; ++entry) {
            QString code;
            if (page == 4) {
                // The keyboard page holds key indices, one byte each.
                code = hexByte(entry) + u' ';
            } else if (entry % 5 != 0) {
                // Lengths cycle through 1..8: page 2 entry 3 gets 1 + 5 % 8 = 6 bytes, starting at
                // 0x43 and rising by 0x11 each byte.
                const int length = 1 + (entry + page) % 8;
                for (int j = 0; j < length; ++j)
                    code += hexByte((page * 0x20 + entry + j * 0x11) & 0xFF) + u' ';
            }
            v.code(entry, page) = code;
        }
    }
    v.code(1, 1) = QStringLiteral("0a 0B");
    return v;
}

} // namespace hb362::sim
