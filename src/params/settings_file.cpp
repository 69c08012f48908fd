#include "settings_file.h"

#include "gbk_text.h"

#include <QFile>

namespace hb362 {

// Lines are matched on their GBK bytes: a line starts with a key exactly when its
// bytes start with the key's bytes, and lines that are not touched keep every byte.

QString ReadSetting(const QString& path, const QString& key) {
    const auto keyBytes = toGbk(key);
    QFile file(path);
    if (!keyBytes || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray prefix = *keyBytes + '=';
    QByteArray value;
    bool found = false;
    for (const QByteArray& line : splitLines(file.readAll())) {
        if (line.startsWith(prefix)) {
            value = line.mid(prefix.size());
            found = true;
        }
    }
    return found ? fromGbk(value) : QString();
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
