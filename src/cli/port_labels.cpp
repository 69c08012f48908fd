/*
 * Turns a port number into its device and into the texts that name it in messages. The port table
 * is read from kSettingsFile once, on first use, and kept for the rest of the process. portLabel
 * adds the device when one is known, and openFailureText maps each OpenFailure to a message,
 * falling back to the error text.
 */
#include "port_labels.h"

#include "params/settings_file.h"
#include "serial/port_table.h"

#include <QCoreApplication>

namespace hb362::cli {

namespace {

const SettingsMap& portTable() {
    // A function-local static, so later changes to the file are not seen while the process runs.
    static const SettingsMap table = readAllSettings(kSettingsFile);
    return table;
}

} // namespace

QString portDeviceOf(int portNumber) {
    return portDevice(portNumber, portTable());
}

QString portLabel(int portNumber) {
    const QString device = portDeviceOf(portNumber);
    if (device.isEmpty())
        return QCoreApplication::translate("hb362-cli", "port %1").arg(portNumber);
    return QCoreApplication::translate("hb362-cli", "port %1 (%2)").arg(portNumber).arg(device);
}

// Every value of OpenFailure is handled; None and Other get the generic text, with the error in
// parentheses when there is one.
QString openFailureText(int portNumber, OpenFailure why, const QString& error) {
    const QString port = portLabel(portNumber);
    switch (why) {
    case OpenFailure::NoDevice:
    case OpenFailure::NotFound:
        return QCoreApplication::translate("hb362-cli", "%1: does not exist").arg(port);
    case OpenFailure::Busy:
        return QCoreApplication::translate("hb362-cli", "%1: busy, another program has it open")
            .arg(port);
    case OpenFailure::TimedOut:
        return QCoreApplication::translate("hb362-cli", "%1: does not open in time").arg(port);
    case OpenFailure::NoPermission:
        return QCoreApplication::translate(
                   "hb362-cli", "%1: no permission to open it; on Linux add your user to "
                                "the serial group (sudo usermod -aG dialout \"$USER\") "
                                "and log in again")
            .arg(port);
    case OpenFailure::None:
    case OpenFailure::Other:
        break;
    }
    if (error.isEmpty())
        return QCoreApplication::translate("hb362-cli", "%1: cannot be opened").arg(port);
    // The two-argument arg() fills %1 and %2 in one pass, so a % in the error text is not filled
    // in turn.
    return QCoreApplication::translate("hb362-cli", "%1: cannot be opened (%2)").arg(port, error);
}

} // namespace hb362::cli
