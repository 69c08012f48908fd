#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

namespace hb362 {

// The line end of the files the program writes: CR LF.
extern const QByteArray kCrLf;
// The byte-order mark a UTF-8 text may begin with.
extern const QByteArray kUtf8Mark;

// The lines of bytes one by one, as views into them: split at CR LF, LF or a lone CR;
// a final line end does not start another line. The bytes must outlive the splitter.
class LineSplitter {
  public:
    explicit LineSplitter(QByteArrayView bytes);
    // The next line; false after the last one.
    bool next(QByteArrayView& line);

  private:
    const char* p_;
    const char* end_;
    // The next CR and the next LF at or after p_, each looked for again only once p_
    // has passed it: a text without CR costs one search for it, not one per line.
    const char* cr_;
    const char* lf_;
};

// The lines of LineSplitter as copies. Stops after maxLines lines (the rest is not
// needed by any reader).
QList<QByteArray> splitLines(const QByteArray& bytes, qsizetype maxLines = -1);

// The bytes of a device that hold its first maxLines lines, read as readLines reads
// them: they may go on past those lines, which splitting them with maxLines drops.
QByteArray readLeadingBytes(QIODevice& device, qsizetype maxLines, qint64 maxBytes = -1,
                            bool* complete = nullptr);

// Reads the first maxLines lines of a device, without reading further than needed
// and never more than maxBytes (-1: no limit). complete, when given, tells whether
// those lines were all read before the limit cut the reading short.
QList<QByteArray> readLines(QIODevice& device, qsizetype maxLines, qint64 maxBytes = -1,
                            bool* complete = nullptr);

// Decodes UTF-8 strictly into text. Returns 0, or the number of the first line
// (from 1) that holds bytes which are not UTF-8; text is then incomplete.
int decodeUtf8(const QByteArray& bytes, QString& text);

} // namespace hb362
