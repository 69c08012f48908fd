#include "gbk_text.h"

#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace hb362 {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

std::optional<QByteArray> toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString fromGbk(const QByteArray& bytes) {
    // The same code page 936 table as toGbk: GB18030 is no superset for the euro sign
    // (80 here) and a few private-use characters, which would not read back as written.
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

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

QList<QByteArray> readLines(QIODevice& device, qsizetype maxLines) {
    // Read in chunks until the wanted lines are complete; a huge file costs no more
    // than its first lines. One extra line makes sure the last wanted one has ended.
    QByteArray data;
    qsizetype terminators = 0;
    constexpr qint64 kChunk = 64 * 1024;
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(kChunk);
        if (chunk.isEmpty())
            break;
        terminators += chunk.count('\n') + chunk.count('\r');
        data += chunk;
        if (terminators > 2 * maxLines + 2)
            break;
    }
    return splitLines(data, maxLines);
}

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Flushed and checked before commit(): in Qt 6.4 commit() misses a write that fails
    // while it flushes (a full disk) and puts the short file in place of the old one.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace hb362
