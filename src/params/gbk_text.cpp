#include "gbk_text.h"

#include "file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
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

namespace {

// Writes bytes over an existing file: for a folder in which no temporary file can be
// made although the file itself may be written (a shared folder of someone else).
bool writeInPlace(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    // ReadWrite does not empty the file on open: the old bytes go only as new ones come.
    bool ok = file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() &&
              file.flush() && file.resize(bytes.size());
    if (!ok && error)
        *error = file.errorString();
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        ok = false;
        if (error)
            *error = file.errorString();
    }
    return ok;
}

} // namespace

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
    // A FIFO, a device or a folder under this name stays what it is.
    if (const QString notRegular = notRegularFileText(path, path); !notRegular.isEmpty()) {
        if (error)
            *error = notRegular;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo target(QFileInfo(path).canonicalFilePath());
        if (target.exists() && !QFileInfo(target.absolutePath()).isWritable() &&
            target.isWritable())
            return writeInPlace(target.filePath(), bytes, error);
        if (error)
            *error = file.errorString();
        return false;
    }
    // Flushed and checked before commit(): in Qt 6.4 commit() misses a write that fails
    // while it flushes (a full disk) and puts the short file in place of the old one.
    // The reason is taken before cancelWriting(), which puts its own in its place.
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    ok = file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace hb362
