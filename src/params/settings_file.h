#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace hb362 {

// The settings file of the working directory: entry names and feature switches.
inline const QString kSettingsFile = QStringLiteral("name.n");

// A settings file holds 55 names, three switches and a port table: a few kilobytes,
// a few megabytes with notes of a person's own. One far larger is not read whole, and
// counts as absent.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Every key of the settings file with its value: the text after "key=" on the last
// line that starts so (keys hold no "="). Empty when the file is absent or larger than
// kMaxSettingsFileBytes; anything but a
// regular file (a FIFO, a device, a folder) counts as absent, and a UTF-8 byte-order
// mark in front of the first line is skipped. Code that looks up many keys (the
// window's start, a scan of the port table) reads the file once through this.
using SettingsMap = QHash<QString, QString>;
SettingsMap readAllSettings(const QString& path);

// The same for the bytes of a settings file in memory.
SettingsMap parseSettings(QByteArray bytes);

// One key: readAllSettings(path).value(key); "" when the file or the key is absent.
QString ReadSetting(const QString& path, const QString& key);

// Sets key to value: every line that begins with key is replaced by "key=value",
// or the line is appended when none does. Every other line is kept as it was and
// every line ends with CR LF. The file is replaced in one step, so a failure leaves
// it whole; a value GBK cannot hold is refused. A UTF-8 byte-order mark at the start
// is kept; a UTF-16 file, or a name that is not a regular file, is refused and left
// as it is. Returns false (error says why) on any failure.
bool WriteSetting(const QString& path, const QString& key, const QString& value,
                  QString* error = nullptr);

// The rewrite of WriteSetting on the bytes of a settings file in memory: the new bytes,
// or nothing (error says why) for a key or value GBK cannot hold or UTF-16 text.
std::optional<QByteArray> rewriteSettings(QByteArray old, const QString& key, const QString& value,
                                          QString* error = nullptr);

// "name07": the key under which entry 7's name is stored.
QString entryNameKey(int entry);

// A feature switch is on only for the exact value "1".
inline bool settingSwitchOn(const SettingsMap& settings, const QString& key) {
    return settings.value(key) == QStringLiteral("1");
}
bool settingSwitchOn(const QString& path, const QString& key);

} // namespace hb362
