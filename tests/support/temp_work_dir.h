#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

namespace hb362::test {

// A fresh temporary folder that is the working directory for the lifetime of this
// object (the program reads and writes "name.n" there); the old working directory
// is restored and the folder removed on destruction.
class TempWorkDir {
  public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Sets "COMn=<device>" in name.n (other lines are kept), so port number n is
    // that device and numbers not listed have none.
    bool setPort(int portNumber, const QString& device);
    // name.n as read for a link's port table (SerialLink::setPortTable).
    QHash<QString, QString> portTable() const;
    // Replaces a file of the folder with these bytes.
    bool writeFile(const QString& name, const QByteArray& bytes);

  private:
    QTemporaryDir dir_;
    QString oldCwd_;
    bool valid_ = false;
};

} // namespace hb362::test
