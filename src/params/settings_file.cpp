#include "settings_file.h"

#include "gbk_text.h"

#include <QFile>
#include <optional>

namespace hb362 {

// Lines are matched on their GBK bytes: a line starts with a key exactly when its
// bytes start with the key's bytes, and lines that are not touched keep every byte.

QString ReadSetting(const QString& path, const QString& key) {
    const auto keyBytes = toGbk(key);
    QFile file(path);
    if (!keyBytes || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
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
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
        old = file.readAll();
        file.close();
    }

    QByteArray out;
    out.reserve(old.size() + setting.size() + 2);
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
