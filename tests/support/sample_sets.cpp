/*
 * Builds the non-default parameter set from fixed baud texts and flags, plus codes in every third
 * entry of each page whose length and bytes come from the entry and page numbers.
 */
#include "sample_sets.h"

#include "params/blocks.h"
#include "params/code_text.h"

namespace hb362::test {

ParameterValues nonDefaultSet() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("57600"), QStringLiteral("38400"), QStringLiteral("2400")};
    v.serialFlag = 2;
    v.keyboardFlag = 0;
    for (int page = 1; page <= kPages; ++page) {
        for (int entry = 1; entry <= kEntries; entry += 3) {
            QString code;
            // The byte count is (entry + page) % kCodeBytes + 1. For entry 1 on page 1, with
            // kCodeBytes above 2, that is 3 bytes: 1*7+13 = 20, then 49 and 78, which give "14 31
            // 4E ".
            for (int b = 0; b <= (entry + page) % kCodeBytes; ++b)
                code += hexByte((entry * 7 + page * 13 + b * 29) & 0xFF) + u' ';
            v.code(entry, page) = code;
        }
    }
    return v;
}

} // namespace hb362::test
