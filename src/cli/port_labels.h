#pragma once

#include "serial/serial_link.h"

#include <QString>

namespace hb362::cli {

// How the console names ports. The port table (name.n) is read once, at the first
// label of the process, and kept: the program runs one command per process, so the
// labels of a run all come from the same table.

// The device behind port number n as portDevice() finds it, "" when there is none.
QString portDeviceOf(int portNumber);

// "port 3 (/dev/ttyUSB0)", or "port 3" when no device stands behind the number.
QString portLabel(int portNumber);

// Why a port would not open, in words a person can act on.
QString openFailureText(int portNumber, OpenFailure why, const QString& error);

} // namespace hb362::cli
