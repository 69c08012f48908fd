#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace hb362 {

// The provisioning log: a CSV table that only ever grows. A new (or empty) file gets
// a UTF-8 byte-order mark and the header row; rows end with CR LF and their cells
// are quoted and guarded against formulas as the set's own CSV form does. Each row
// is flushed and synced to the disk before append() returns, so a row that was
// reported is never lost to a crash or a pulled plug. Nothing already in the file is
// ever rewritten or cut.
class StationLog {
  public:
    static const QStringList& header();

    // Opens path for appending. False, with why, when it is not a regular file (a
    // FIFO, a device, a folder), its folder is missing or it cannot be written.
    bool open(const QString& path, QString* why);
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }
    // One row: as many cells as the header. False, with why, when it could not be
    // written and synced whole.
    bool append(const QStringList& cells, QString* why);

  private:
    bool write(const QByteArray& bytes, QString* why);
    QFile file_;
};

} // namespace hb362
