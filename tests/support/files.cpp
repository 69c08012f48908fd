#include "files.h"

#include <QFile>
#include <QStringEncoder>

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

QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QByteArray gbkLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += gbk(line) + "\r\n";
    return bytes;
}

} // namespace hb362::test
