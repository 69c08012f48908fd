#pragma once

#include "params/parameter_values.h"
#include "params/set_reading.h"

#include <QString>
#include <optional>

namespace hb362::cli {

// SetFormat and formatOfName() are the parameter model's (params/set_reading.h).

// readSetFromFile() with its warnings printed; on failure the reason is printed
// (naming path and the line or JSON path) and nothing is returned.
std::optional<ParameterValues> readSetFile(const QString& path);

// Why path cannot take a new file ("" when it can): a folder, a device or another
// thing that is not a regular file, a missing or read-only folder.
QString outputProblem(const QString& path);

// Writes values to path in the form its extension names, replacing the file in one
// step. False, with the reason printed, when it cannot.
bool writeSetFile(const QString& path, SetFormat format, const ParameterValues& values);

} // namespace hb362::cli
