#pragma once

// Files as bytes, written out independently of the code under test.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hb362::test {

// The whole file, or "<unreadable>" when it cannot be read, so a missing file never
// compares equal to an empty one.
QByteArray readBytes(const QString& path);

// Replaces the file with these bytes; false when that failed.
bool writeBytes(const QString& path, const QByteArray& bytes);

// GBK bytes of a text.
QByteArray gbk(const QString& text);

// GBK lines, each ended with CR LF.
QByteArray gbkLines(const QStringList& lines);

} // namespace hb362::test
