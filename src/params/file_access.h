#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

namespace hb362 {

// What a path names, after following symbolic links. Only a regular file is ever
// read or replaced: a FIFO would block the reader for ever, and replacing a device,
// a FIFO or a folder would destroy what it is.
enum class PathKind { Missing, RegularFile, Folder, Fifo, Device, Socket, Other };
PathKind pathKind(const QString& path);

// "a folder", "a FIFO (named pipe)", "a device", ...: what a path is that is neither
// missing nor a regular file, for messages. "" for those two.
QString pathKindWords(PathKind kind);

// "PATH is a FIFO (named pipe), not a regular file" when path exists and is something
// other than a regular file, with PATH written as shownPath; "" otherwise.
QString notRegularFileText(const QString& path, const QString& shownPath);

// Opens path for reading if it is a regular file, without ever waiting on a FIFO's
// writer. False (and file stays closed) for anything else.
bool openRegularFileForReading(QFile& file, const QString& path);

// The whole content of a regular file of at most maxBytes (-1: any size); nothing
// when the file is missing, not a regular file, unreadable or larger.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

// Writes bytes to path through a temporary file that replaces the old one only when
// everything was written; on failure the old file is untouched and error says why.
// A path that names anything but a regular file is refused and left as it is. When
// the folder allows no temporary file but the existing file may be written, the file
// is written in place instead, checked the same way.
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace hb362
