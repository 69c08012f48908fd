/*
 * Turns the program's arguments into a StationStart using QCommandLineParser, and returns at once
 * with error set on the first usage problem. --version, --user-folder and --start are plain
 * switches, --log takes a value, and at most one positional template file is accepted. Both file
 * paths are made absolute here.
 */
#include "station_options.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace hb362::station {

StationStart parseStationArguments(const QStringList& arguments) {
    StationStart start;
    QCommandLineParser parser;
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    const QCommandLineOption startNow(QStringLiteral("start"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("FILE.csv"));
    parser.addOptions({version, userFolder, startNow, log});
    parser.addPositionalArgument(QStringLiteral("FILE"), QString());
    // QCommandLineParser takes the program name as the first element, so a name is put back in
    // front of the arguments that main() stripped; an unknown option makes parse fail.
    if (!parser.parse(QStringList(QStringLiteral("hb362-station")) + arguments)) {
        start.error = parser.errorText();
        return start;
    }
    start.version = parser.isSet(version);
    start.userFolder = parser.isSet(userFolder);
    start.start = parser.isSet(startNow);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        start.error = QStringLiteral("one template file at most");
        return start;
    }
    // Absolute now: a menu start changes the working folder before they are read.
    if (!files.isEmpty())
        start.templateFile = QFileInfo(files.first()).absoluteFilePath();
    if (parser.isSet(log)) {
        // An empty value, as in --log=, is refused rather than taken to mean the default log.
        if (parser.value(log).isEmpty()) {
            start.error = QStringLiteral("--log needs a file name");
            return start;
        }
        start.logFile = QFileInfo(parser.value(log)).absoluteFilePath();
    }
    return start;
}

} // namespace hb362::station
