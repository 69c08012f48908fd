/*
 * Turns the window program's arguments into StartOptions, and finds or makes the folder that a
 * menu start works in. parseStartOptions stops at the first usage problem and puts it in error, so
 * a caller checks error before it trusts the other fields.
 */
#include "start_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace hb362 {

StartOptions parseStartOptions(const QStringList& arguments) {
    StartOptions start;
    QCommandLineParser parser;
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    parser.addOptions({version, userFolder});
    parser.addPositionalArgument(QStringLiteral("FILE"), QString());
    // QCommandLineParser expects the program's name first, and the arguments arrive without it, so
    // a fixed name goes in front.
    if (!parser.parse(QStringList(QStringLiteral("hb362")) + arguments)) {
        start.error = parser.errorText();
        return start;
    }
    start.version = parser.isSet(version);
    start.userFolder = parser.isSet(userFolder);
    const QStringList files = parser.positionalArguments();
    // For example, `hb362 a.HB362 b.HB362` sets error and leaves file empty.
    if (files.size() > 1) {
        start.error = QStringLiteral("one file at most");
        return start;
    }
    if (!files.isEmpty())
        // Absolute now: a menu start changes the working folder before the load.
        start.file = QFileInfo(files.first()).absoluteFilePath();
    return start;
}

QString userWorkFolder() {
#ifdef Q_OS_WIN
    const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    const QString base = QDir::homePath();
#endif
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QStringLiteral("HB362"));
    const QFileInfo info(folder);
    // An existing plain file called HB362 gives the empty answer; it is never used as the folder.
    if (info.exists() && !info.isDir())
        return {};
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

} // namespace hb362
