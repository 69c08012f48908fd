#pragma once

#include <QString>

namespace hb362 {

// Characters that are never shown raw, wherever outside text is put in front of a
// person: the C0 and C1 controls and DEL, which a terminal obeys, and the characters
// that break a line or reorder text (line and paragraph separators, bidirectional
// embeddings, overrides and isolates).
constexpr bool isControlOrLayoutChar(char16_t u) {
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 ||
           (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

// The text with every such character written as an escape (\x1B, \u{202E}), for texts
// that are shown or stored for people and never read back.
inline QString escapedControls(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControlOrLayoutChar(u))
            out += c;
        else if (u < 0x100)
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += QStringLiteral("\\u{") + QString::number(u, 16).toUpper() + u'}';
    }
    return out;
}

} // namespace hb362
