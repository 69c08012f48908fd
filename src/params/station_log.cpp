/*
 * Keeps a CSV log to which each result is appended as one row and pushed to disk. open must
 * succeed before append. It accepts only a regular file in an existing folder and opens it for
 * appending. It writes the header row, led by a UTF-8 byte-order mark, only when the file is
 * empty. The header and every row go through write, which treats a short write or a failed sync as
 * failure.
 */
#include "station_log.h"

#include "file_access.h"
#include "set_csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hb362 {

namespace {

// flush hands Qt's buffer to the system, and _commit or fsync then asks the system to put it on
// disk before returning. A failure of either step fails the write.
bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

const QStringList& StationLog::header() {
    static const QStringList names{QStringLiteral("time"),        QStringLiteral("port"),
                                   QStringLiteral("device"),      QStringLiteral("baud"),
                                   QStringLiteral("version"),     QStringLiteral("template"),
                                   QStringLiteral("sha256"),      QStringLiteral("result"),
                                   QStringLiteral("differences"), QStringLiteral("seconds")};
    return names;
}

bool StationLog::open(const QString& path, QString* why) {
    // A FIFO would block the opening for ever, and a device or folder is no log.
    if (const QString problem = notRegularFileText(path, path); !problem.isEmpty()) {
        *why = problem;
        return false;
    }
    const QFileInfo info(path);
    // The folder is checked first so its absence gets its own message instead of the error string
    // of a failed open.
    if (!info.dir().exists()) {
        *why =
            QCoreApplication::translate("hb362-params", "%1: the folder does not exist").arg(path);
        return false;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *why = QStringLiteral("%1: %2").arg(path, file_.errorString());
        return false;
    }
    // A file that already has content is taken as an existing log and gets no second header,
    // whatever its first line holds.
    if (file_.size() > 0)
        return true;
    QStringList cells;
    for (const QString& name : header())
        cells << csvCell(name);
    return write("\xEF\xBB\xBF" + cells.join(u',').toUtf8() + "\r\n", why);
}

bool StationLog::append(const QStringList& cells, QString* why) {
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << csvCell(cell);
    return write(quoted.join(u',').toUtf8() + "\r\n", why);
}

// why must not be null, here as in open and append. A failed write may still leave part of the row
// in the file, and the message names the file.
bool StationLog::write(const QByteArray& bytes, QString* why) {
    if (!file_.isOpen()) {
        *why = QCoreApplication::translate("hb362-params", "the log is not open");
        return false;
    }
    if (file_.write(bytes) != bytes.size() || !syncToDisk(file_)) {
        *why = QStringLiteral("%1: %2").arg(file_.fileName(), file_.errorString());
        return false;
    }
    return true;
}

} // namespace hb362
