#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QIODevice;

namespace hb362 {

// Both files on the PC are GBK (code page 936) text with CR LF line ends.
extern const QByteArray kCrLf;
// The byte-order mark a UTF-8 text may begin with.
extern const QByteArray kUtf8Mark;

// The GBK bytes of a text, or nothing when GBK cannot hold one of its characters.
std::optional<QByteArray> toGbk(const QString& text);

// Decodes GBK with the table toGbk writes with; invalid bytes become U+FFFD.
QString fromGbk(const QByteArray& bytes);

// Splits at CR LF, LF or a lone CR. A final line end does not start another line.
// Stops after maxLines lines (the rest is not needed by any reader).
QList<QByteArray> splitLines(const QByteArray& bytes, qsizetype maxLines = -1);

// Reads the first maxLines lines of a device, without reading further than needed
// and never more than maxBytes (-1: no limit). complete, when given, tells whether
// those lines were all read before the limit cut the reading short.
QList<QByteArray> readLines(QIODevice& device, qsizetype maxLines, qint64 maxBytes = -1,
                            bool* complete = nullptr);

// Decodes UTF-8 strictly into text. Returns 0, or the number of the first line
// (from 1) that holds bytes which are not UTF-8; text is then incomplete.
int decodeUtf8(const QByteArray& bytes, QString& text);

// Writes bytes to path through a temporary file that replaces the old one only when
// everything was written; on failure the old file is untouched and error says why.
// A path that names anything but a regular file is refused and left as it is. When
// the folder allows no temporary file but the existing file may be written, the file
// is written in place instead, checked the same way.
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace hb362
