/*
 * Reads, writes and GBK-encodes test files through Qt or the Windows API only, so an expected byte
 * string never passes through the code under test. A failed read gives a marker rather than empty
 * bytes. A write counts as done only when every byte was written.
 */
#include "files.h"

#include <QFile>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace hb362::test {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Qt's converter, or Windows' code page 936 where Qt has none: either way not the code
// under test.
QByteArray gbk(const QString& text) {
#ifdef Q_OS_WIN
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    // Code page 936 needs at most two bytes per UTF-16 unit, so twice the length in units is
    // enough room.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const int n = WideCharToMultiByte(936, 0, wide, int(text.size()), bytes.data(),
                                      int(bytes.size()), nullptr, nullptr);
    // WideCharToMultiByte returns 0 on failure, which leaves an empty result.
    bytes.truncate(n > 0 ? n : 0);
    return bytes;
#else
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
#endif
}

QByteArray gbkLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += gbk(line) + "\r\n";
    return bytes;
}

} // namespace hb362::test
