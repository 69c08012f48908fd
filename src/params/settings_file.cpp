#include "settings_file.h"

#include "file_access.h"
#include "gbk_text.h"

#include <optional>

namespace hb362 {

namespace {

// A text editor may save the file as UTF-8 with a byte-order mark in front of the
// first line; the mark belongs to no key, and a rewrite keeps it.
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

// Lines are matched on their GBK bytes: a line starts with a key exactly when its
// bytes start with the key's bytes, and lines that are not touched keep every byte.

QString ReadSetting(const QString& path, const QString& key) {
    const auto keyBytes = toGbk(key);
    if (!keyBytes)
        return QString();
    // Anything but a regular file counts as no file: a FIFO would never let go.
    std::optional<QByteArray> content = readRegularFile(path, -1);
    if (!content)
        return QString();
    QByteArray& bytes = *content;
    if (bytes.startsWith(kUtf8Mark))
        bytes.remove(0, kUtf8Mark.size());
    const QByteArray prefix = *keyBytes + '=';
    // The key is searched for, not every line cut out: the file is read again for each
    // key the program looks up (58 at start-up, 20 for every port opened), and a file
    // of 100 000 lines must not hold the window up for seconds.
    std::optional<QByteArray> value;
    for (qsizetype at = bytes.indexOf(prefix); at >= 0; at = bytes.indexOf(prefix, at + 1)) {
        if (at > 0 && bytes[at - 1] != '\r' && bytes[at - 1] != '\n')
            continue; // not at the start of a line
        const qsizetype start = at + prefix.size();
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        value = bytes.mid(start, end - start);
    }
    return value ? fromGbk(*value) : QString();
}

bool WriteSetting(const QString& path, const QString& key, const QString& value, QString* error) {
    const auto keyBytes = toGbk(key);
    const auto valueBytes = toGbk(value);
    if (!keyBytes || !valueBytes) {
        if (error)
            *error = QStringLiteral("GBK cannot hold this text");
        return false;
    }
    const QByteArray setting = *keyBytes + '=' + *valueBytes;

    QByteArray old;
    const PathKind kind = pathKind(path);
    if (kind != PathKind::Missing) {
        if (kind != PathKind::RegularFile) {
            if (error)
                *error =
                    QStringLiteral("%1 is %2, not a regular file").arg(path, pathKindWords(kind));
            return false;
        }
        std::optional<QByteArray> content = readRegularFile(path, -1);
        if (!content) {
            if (error)
                *error = QStringLiteral("%1 cannot be read").arg(path);
            return false;
        }
        old = std::move(*content);
    }
    // Rewriting a UTF-16 file line by line as GBK would mangle every line of it.
    if (isUtf16(old)) {
        if (error)
            *error = QStringLiteral("%1 is UTF-16 text, which is not rewritten").arg(path);
        return false;
    }

    QByteArray out;
    out.reserve(old.size() + setting.size() + 2);
    if (old.startsWith(kUtf8Mark)) {
        out += kUtf8Mark;
        old.remove(0, kUtf8Mark.size());
    }
    bool replaced = false;
    for (const QByteArray& line : splitLines(old)) {
        if (line.startsWith(*keyBytes)) {
            out += setting;
            replaced = true;
        } else {
            out += line;
        }
        out += kCrLf;
    }
    if (!replaced)
        out += setting + kCrLf;
    return writeFileSafely(path, out, error);
}

bool settingSwitchOn(const QString& path, const QString& key) {
    return ReadSetting(path, key) == QStringLiteral("1");
}

} // namespace hb362
