#include "text_lines.h"

#include <QIODevice>
#include <QStringDecoder>

namespace hb362 {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QList<QByteArray> splitLines(const QByteArray& bytes, qsizetype maxLines) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n && (maxLines < 0 || lines.size() < maxLines)) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            end += 2;
        else if (end < n)
            end += 1;
        start = end;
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
