#pragma once

#include <QString>
#include <QStringList>

namespace hb362::station {

// `hb362-station [--user-folder] [FILE] [--start] [--log FILE.csv]`.
struct StationStart {
    QString templateFile; // absolute; "" for the last one used
    QString logFile;      // absolute; "" for the default beside the template
    bool start = false;
    bool userFolder = false; // started from a menu or a shortcut
    bool version = false;
    QString error; // not empty: bad usage, say this
};

// Reads the arguments after the program's name.
StationStart parseStationArguments(const QStringList& arguments);

} // namespace hb362::station
