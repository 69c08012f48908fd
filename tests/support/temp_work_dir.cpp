/*
 * Makes a temporary folder the working directory while the object lives, and reads and edits the
 * port lines of the settings file inside it.
 */
#include "temp_work_dir.h"

#include "params/settings_file.h"

#include <QDir>
#include <QFile>

namespace hb362::test {

TempWorkDir::TempWorkDir() : oldCwd_(QDir::currentPath()) {
    // valid_ is false when the folder could not be created or entered. The old path is kept in
    // either case for the destructor.
    valid_ = dir_.isValid() && QDir::setCurrent(dir_.path());
}

TempWorkDir::~TempWorkDir() {
    QDir::setCurrent(oldCwd_);
}

bool TempWorkDir::setPort(int portNumber, const QString& device) {
    // Port n is stored under the key COMn, so port 1 is COM1.
    return WriteSetting(filePath(kSettingsFile), QStringLiteral("COM%1").arg(portNumber), device);
}

QHash<QString, QString> TempWorkDir::portTable() const {
    return readAllSettings(filePath(kSettingsFile));
}

bool TempWorkDir::writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace hb362::test
