#pragma once

#include <QString>
#include <QStringList>

namespace hb362 {

// What the window program was started with: `hb362 [--user-folder] [FILE]`.
struct StartOptions {
    QString file;            // a parameter file to load once the connect sequence ended
    bool userFolder = false; // started from a menu, a shortcut or a double-click
    bool version = false;    // print the version and end
    QString error;           // not empty: bad usage, say this
};

// Reads the arguments after the program's name.
StartOptions parseStartOptions(const QStringList& arguments);

// The folder of the user's own that a menu start works in (~/HB362, or HB362 in the
// documents folder on Windows), created when missing. Empty when it cannot be made.
QString userWorkFolder();

} // namespace hb362
