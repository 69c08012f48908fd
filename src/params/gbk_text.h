#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace hb362 {

// Both files on the PC are GBK (code page 936) text with CR LF line ends (kCrLf,
// text_lines.h).

// The GBK bytes of a text, or nothing when GBK cannot hold one of its characters.
std::optional<QByteArray> toGbk(const QString& text);

// Decodes GBK with the table toGbk writes with; invalid bytes become U+FFFD.
QString fromGbk(QByteArrayView bytes);

} // namespace hb362
