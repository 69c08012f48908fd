#include "text_lines.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace hb362 {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

namespace {

const char* find(const char* from, const char* end, char c) {
    const void* found =
        from < end ? std::memchr(from, c, static_cast<size_t>(end - from)) : nullptr;
    return found ? static_cast<const char*>(found) : end;
}

} // namespace

LineSplitter::LineSplitter(QByteArrayView bytes)
    : p_(bytes.data()), end_(bytes.data() + bytes.size()), cr_(find(p_, end_, '\r')),
      lf_(find(p_, end_, '\n')) {}

bool LineSplitter::next(QByteArrayView& line) {
    if (p_ >= end_)
        return false;
    if (cr_ < p_)
        cr_ = find(p_, end_, '\r');
    if (lf_ < p_)
        lf_ = find(p_, end_, '\n');
    const char* const stop = std::min(cr_, lf_);
    line = QByteArrayView(p_, stop - p_);
    if (stop == end_)
        p_ = end_;
    else
        p_ = stop + (stop == cr_ && stop + 1 < end_ && stop[1] == '\n' ? 2 : 1);
    return true;
}

QList<QByteArray> splitLines(const QByteArray& bytes, qsizetype maxLines) {
    QList<QByteArray> lines;
    LineSplitter split(bytes);
    QByteArrayView line;
    while ((maxLines < 0 || lines.size() < maxLines) && split.next(line))
        lines.append(line.toByteArray());
    return lines;
}

QByteArray readLeadingBytes(QIODevice& device, qsizetype maxLines, qint64 maxBytes,
                            bool* complete) {
    // Read in chunks until the wanted lines are complete; a huge file costs no more
    // than its first lines. One extra line makes sure the last wanted one has ended.
    // Past maxBytes reading stops whatever has come: a file of one endless line must
    // not fill the memory.
    QByteArray data;
    qsizetype terminators = 0;
    bool allRead = true;
    constexpr qint64 kChunk = 64 * 1024;
    while (!device.atEnd()) {
        if (maxBytes >= 0 && data.size() >= maxBytes) {
            allRead = false;
            break;
        }
        qint64 want = maxBytes >= 0 ? qMin(kChunk, maxBytes - data.size()) : kChunk;
        // No bigger than what a file still holds: the chunk is allocated at its full
        // size before the read.
        if (const qint64 available = device.bytesAvailable(); available > 0)
            want = qMin(want, available);
        const QByteArray chunk = device.read(want);
        if (chunk.isEmpty())
            break;
        terminators += chunk.count('\n') + chunk.count('\r');
        data += chunk;
        if (terminators > 2 * maxLines + 2)
            break;
    }
    if (complete && !allRead) {
        // Cut short: complete only when the wanted lines all ended before the cut,
        // that is when a line follows them.
        LineSplitter split(data);
        QByteArrayView line;
        qsizetype count = 0;
        while (count <= maxLines && split.next(line))
            ++count;
        *complete = maxLines >= 0 && count > maxLines;
    } else if (complete) {
        *complete = true;
    }
    return data;
}

QList<QByteArray> readLines(QIODevice& device, qsizetype maxLines, qint64 maxBytes,
                            bool* complete) {
    return splitLines(readLeadingBytes(device, maxLines, maxBytes, complete), maxLines);
}

int decodeUtf8(const QByteArray& bytes, QString& text) {
    // Line by line: a line feed byte never occurs inside a UTF-8 sequence, so each
    // line decodes on its own and the first bad one is the one to name. Each line is
    // written straight into text, which one line's UTF-16 never outgrows its bytes.
    text.resize(bytes.size() + 1);
    QChar* const start = text.data();
    // Mostly the whole text at once: the same characters, unless it is not UTF-8 (the
    // bad line is then to be found) or a line other than the first begins with a
    // byte-order mark, which a line decoded on its own drops.
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QChar* const end = decoder.appendToBuffer(start, bytes);
        if (!decoder.hasError() && !bytes.contains(QByteArrayView("\n\xEF\xBB\xBF"))) {
            text.truncate(end - start);
            return 0;
        }
    }
    QChar* out = start;
    int line = 1;
    int bad = 0;
    for (qsizetype from = 0; from <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = decoder.appendToBuffer(out, QByteArrayView(bytes).sliced(from, end - from));
        if (decoder.hasError()) {
            bad = line;
            break;
        }
        if (end < bytes.size())
            *out++ = u'\n';
        from = end + 1;
    }
    text.truncate(out - start);
    return bad;
}

} // namespace hb362
