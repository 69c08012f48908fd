#pragma once

#include "cli_run.h"
#include "files.h"
#include "params/parameter_values.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hb362::test {

class TempWorkDir;

// Saves values as the window does into the file name of dir; returns its path.
QString writeSetFile(TempWorkDir& dir, const QString& name, const ParameterValues& values);

// The bytes the window's "保存到电脑" writes for values.
QByteArray savedFileBytes(const ParameterValues& values);

// A set that exercises the stored form: lower case, a missing final blank, odd digit
// counts, a nine-byte code, empty entries, flags 0 and 2 and unusual baud texts.
ParameterValues awkwardValues();

} // namespace hb362::test
