#include "text_lines.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace hb362 {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QList<QByteArray> splitLines(const QByteArray& bytes, qsizetype maxLines) {
    QList<QByteArray> lines;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    // The next CR and the next LF at or after p, each looked for again only once p has
    // passed it: a file without CR costs one search for it, not one per line.
    const auto next = [&end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* cr = next(p, '\r');
    const char* lf = next(p, '\n');
    while (p < end && (maxLines < 0 || lines.size() < maxLines)) {
        if (cr < p)
            cr = next(p, '\r');
        if (lf < p)
            lf = next(p, '\n');
        const char* const stop = std::min(cr, lf);
        lines.append(QByteArray(p, stop - p));
        if (stop == end)
            break;
        p = stop + (stop == cr && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    }
    return lines;
}

QList<QByteArray> readLines(QIODevice& device, qsizetype maxLines, qint64 maxBytes,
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
        const qint64 want = maxBytes >= 0 ? qMin(kChunk, maxBytes - data.size()) : kChunk;
        const QByteArray chunk = device.read(want);
        if (chunk.isEmpty())
            break;
        terminators += chunk.count('\n') + chunk.count('\r');
        data += chunk;
        if (terminators > 2 * maxLines + 2)
            break;
    }
    QList<QByteArray> lines = splitLines(data, maxLines);
    if (complete) {
        // Cut short: complete only when the wanted lines all ended before the cut.
        *complete = allRead ||
                    (lines.size() == maxLines && splitLines(data, maxLines + 1).size() > maxLines);
    }
    return lines;
}

int decodeUtf8(const QByteArray& bytes, QString& text) {
    text.clear();
    // Line by line: a line feed byte never occurs inside a UTF-8 sequence, so each
    // line decodes on its own and the first bad one is the one to name.
    int line = 1;
    for (qsizetype from = 0; from <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text += decoder.decode(QByteArrayView(bytes).sliced(from, end - from));
        if (decoder.hasError())
            return line;
        if (end < bytes.size())
            text += u'\n';
        from = end + 1;
    }
    return 0;
}

} // namespace hb362
