#include "file_access.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hb362 {

PathKind pathKind(const QString& path) {
    if (path.isEmpty())
        return PathKind::Missing;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return PathKind::Missing;
    if (info.isDir())
        return PathKind::Folder;
    return info.isFile() ? PathKind::RegularFile : PathKind::Other;
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return PathKind::Fifo;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return PathKind::Device;
    if (S_ISSOCK(st.st_mode))
        return PathKind::Socket;
    return PathKind::Other;
#endif
}

QString pathKindWords(PathKind kind) {
    switch (kind) {
    case PathKind::Folder:
        return QCoreApplication::translate("hb362-params", "a folder");
    case PathKind::Fifo:
        return QCoreApplication::translate("hb362-params", "a FIFO (named pipe)");
    case PathKind::Device:
        return QCoreApplication::translate("hb362-params", "a device");
    case PathKind::Socket:
        return QCoreApplication::translate("hb362-params", "a socket");
    case PathKind::Other:
        return QCoreApplication::translate("hb362-params", "not a regular file");
    case PathKind::Missing:
    case PathKind::RegularFile:
        break;
    }
    return QString();
}

QString notRegularFileText(const QString& path, const QString& shownPath) {
    const QString words = pathKindWords(pathKind(path));
    if (words.isEmpty())
        return QString();
    return QCoreApplication::translate("hb362-params", "%1 is %2, not a regular file")
        .arg(shownPath, words);
}

bool openRegularFileForReading(QFile& file, const QString& path) {
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    if (pathKind(path) != PathKind::RegularFile)
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#else
    // Opened without blocking, then checked on the open descriptor itself, so that
    // nothing swapped in between the check and the open can make the read wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#endif
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
    QFile file;
    if (!openRegularFileForReading(file, path))
        return std::nullopt;
    if (maxBytes < 0)
        return file.readAll();
    // In chunks, so that a file far larger than the limit costs no more than it.
    QByteArray bytes;
    constexpr qint64 kChunk = 64 * 1024;
    for (;;) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > maxBytes)
            return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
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
