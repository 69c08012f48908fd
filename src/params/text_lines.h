#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace hb362 {

// The line end of the files the program writes: CR LF.
extern const QByteArray kCrLf;
// The byte-order mark a UTF-8 text may begin with.
extern const QByteArray kUtf8Mark;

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

} // namespace hb362
