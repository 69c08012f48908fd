#pragma once

#include "files.h"
#include "params/parameter_values.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hb362::test {

// One finished run of hb362-cli.
struct CliRun {
    int status = -1; // the exit status; -1 when it crashed or had to be killed
    QString out;     // standard output
    QString err;     // standard error
};

// Runs hb362-cli with arguments in the current working directory and lets events run
// until it ends, so a simulator started by the test keeps being served.
CliRun runCli(const QStringList& arguments, int timeoutMs = 60000);

class TempWorkDir;

// Saves values as the window does into the file name of dir; returns its path.
QString writeSetFile(TempWorkDir& dir, const QString& name, const ParameterValues& values);

// The bytes the window's "保存到电脑" writes for values.
QByteArray savedFileBytes(const ParameterValues& values);

// A set that exercises the stored form: lower case, a missing final blank, odd digit
// counts, a nine-byte code, empty entries, flags 0 and 2 and unusual baud texts.
ParameterValues awkwardValues();

} // namespace hb362::test
