#include "settings_file.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "code_text.h"
#include "file_access.h"
#include "gbk_text.h"
#include "text_lines.h"

#include <optional>

namespace hb362 {

namespace {

bool isUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

// A rewrite matches lines on their GBK bytes: a line starts with a key exactly when its
// bytes start with the key's bytes, and lines that are not touched keep every byte.

SettingsMap readAllSettings(const QString& path) {
    // Anything but a regular file counts as no file: a FIFO would never let go. Nor
    // does a file far larger than any this program writes: it is not read whole.
    std::optional<QByteArray> content = readRegularFile(path, kMaxSettingsFileBytes);
    if (!content)
        return {};
    return parseSettings(*content);
}

SettingsMap parseSettings(QByteArray bytes) {
    SettingsMap settings;
    // A text editor may save the file as UTF-8 with a byte-order mark in front of the
    // first line; the mark belongs to no key (and a rewrite keeps it).
    if (bytes.startsWith(kUtf8Mark))
        bytes.remove(0, kUtf8Mark.size());
    // A line ends at CR or LF, so a lone CR starts a line too. "=" is never the second
    // byte of a GBK character, so the first one ends the key.
    const char* const data = bytes.constData();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QByteArrayView line(data + start, end - start);
        if (const qsizetype eq = line.indexOf('='); eq >= 0)
            settings.insert(fromGbk(line.first(eq)), fromGbk(line.sliced(eq + 1)));
        start = end + 1;
    }
    return settings;
}

QString ReadSetting(const QString& path, const QString& key) {
    return readAllSettings(path).value(key);
}

std::optional<QByteArray> rewriteSettings(QByteArray old, const QString& key, const QString& value,
                                          QString* error) {
    const auto keyBytes = toGbk(key);
    const auto valueBytes = toGbk(value);
    if (!keyBytes || !valueBytes) {
        if (error)
            *error = QCoreApplication::translate("hb362-params", "GBK cannot hold this text");
        return std::nullopt;
    }
    // Rewriting a UTF-16 file line by line as GBK would mangle every line of it.
    if (isUtf16(old)) {
        if (error)
            *error = QStringLiteral("UTF-16 text, which is not rewritten");
        return std::nullopt;
    }
    const QByteArray setting = *keyBytes + '=' + *valueBytes;

    QByteArray out;
    out.reserve(old.size() + setting.size() + 2);
    if (old.startsWith(kUtf8Mark)) {
        out += kUtf8Mark;
        old.remove(0, kUtf8Mark.size());
    }
    bool replaced = false;
    LineSplitter split(old);
    for (QByteArrayView line; split.next(line);) {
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
    return out;
}

bool WriteSetting(const QString& path, const QString& key, const QString& value, QString* error) {
    if (!toGbk(key) || !toGbk(value)) {
        if (error)
            *error = QStringLiteral("GBK cannot hold this text");
        return false;
    }
    QByteArray old;
    const PathKind kind = pathKind(path);
    if (kind != PathKind::Missing) {
        if (kind != PathKind::RegularFile) {
            if (error)
                *error = notRegularFileText(path, path);
            return false;
        }
        if (QFileInfo(path).size() > kMaxSettingsFileBytes) {
            if (error)
                *error = QCoreApplication::translate(
                             "hb362-params", "%1 is larger than %2 bytes: not a settings file this "
                                             "program keeps; left as it is")
                             .arg(path)
                             .arg(kMaxSettingsFileBytes);
            return false;
        }
        std::optional<QByteArray> content = readRegularFile(path, kMaxSettingsFileBytes);
        if (!content) {
            if (error)
                *error = QCoreApplication::translate("hb362-params", "%1 cannot be read").arg(path);
            return false;
        }
        old = std::move(*content);
    }
    // Refused by rewriteSettings too; here the message names the file.
    if (isUtf16(old)) {
        if (error)
            *error = QCoreApplication::translate("hb362-params",
                                                 "%1 is UTF-16 text, which is not rewritten")
                         .arg(path);
        return false;
    }
    const std::optional<QByteArray> out = rewriteSettings(std::move(old), key, value, error);
    return out && writeFileSafely(path, *out, error);
}

bool settingSwitchOn(const QString& path, const QString& key) {
    return ReadSetting(path, key) == QStringLiteral("1");
}

QString entryNameKey(int entry) {
    return QStringLiteral("name") + PadZero(QString::number(entry), 2);
}

} // namespace hb362
