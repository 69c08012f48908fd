#pragma once

#include "params/parameter_values.h"

#include <QString>
#include <optional>

namespace hb362::cli {

// The forms a set is kept in, told by a file name's extension.
enum class SetFormat { ParameterFile, Json, Csv };

// .HB362, .json or .csv in any case; nothing for another name.
std::optional<SetFormat> formatOfName(const QString& path);

// Reads a set from path in the form its extension names (a parameter file for any
// other name), as strictly as each form asks; a parameter file with the window's
// rules. On failure the reason is printed (naming path and the line or JSON path)
// and nothing is returned.
std::optional<ParameterValues> readSetFile(const QString& path);

// Why path cannot take a new file ("" when it can): a folder, a device or another
// thing that is not a regular file, a missing or read-only folder.
QString outputProblem(const QString& path);

// Writes values to path in the form its extension names, replacing the file in one
// step. False, with the reason printed, when it cannot.
bool writeSetFile(const QString& path, SetFormat format, const ParameterValues& values);

} // namespace hb362::cli
