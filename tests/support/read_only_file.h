#pragma once

// Makes an existing file, or a folder, unwritable for this process for the lifetime
// of the object, so that a save or a settings write must fail. Permissions are
// enough for an ordinary user; root writes through them, so there the file or folder
// is made immutable.

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace hb362::test {

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const QString& path) : path_(path) {
#ifdef __linux__
        if (geteuid() == 0) {
            immutable_ = setImmutable(true);
            ok_ = immutable_;
            return;
        }
#endif
        oldPermissions_ = QFile::permissions(path_);
        QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        if (QFileInfo(path_).isDir()) // a folder must stay searchable
            readOnly |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        ok_ = QFile::setPermissions(path_, readOnly);
    }
    ~ReadOnlyFile() {
#ifdef __linux__
        if (immutable_) {
            setImmutable(false);
            return;
        }
#endif
        if (ok_)
            QFile::setPermissions(path_, oldPermissions_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the file could not be made read-only here (the test then skips).
    bool ok() const {
        return ok_;
    }

  private:
#ifdef __linux__
    bool setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    bool immutable_ = false;
#endif
    QString path_;
    QFile::Permissions oldPermissions_;
    bool ok_ = false;
};

} // namespace hb362::test
