#pragma once

#include "blocks.h"
#include "parameter_values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hb362 {

// A set as JSON or CSV is a few ten kilobytes; a file far larger is not one.
constexpr qint64 kMaxSetFileBytes = 16 * 1024 * 1024;

// The forms a set is kept in, told by a file name's extension.
enum class SetFormat { ParameterFile, Json, Csv };

// .HB362, .json or .csv in any case; nothing for another name.
std::optional<SetFormat> formatOfName(const QString& path);

// A set read from a file, or why it could not be.
struct SetFileRead {
    enum class Problem { None, Missing, NotRegular, TooLarge, Unreadable, Format };
    std::optional<ParameterValues> values;
    Problem problem = Problem::None;
    QString error;        // naming the path and the line or JSON path; "" with values
    QString formatError;  // with Format from a JSON or CSV file: where and what, no path
    QStringList warnings; // lines of a parameter file that gave nothing
    QString note;         // with values: how it was read (a CSV read as GBK), with the path
};

// Reads a set from path in the form its extension names (a parameter file for any
// other name), as strictly as each form asks; a parameter file with the main
// window's rules. Only a regular file of a sensible size is read: a FIFO or a device
// is refused before any read. The texts carry the path as it is; whoever shows them
// makes them safe for its output.
SetFileRead readSetFromFile(const QString& path);

// Every slot and code of values that cannot go to a controller, in the order they
// would be sent: the baud slots first (page 0, NotBaudRate), then page by page.
QList<UnsendableCode> unsendableCodes(const ParameterValues& values);

} // namespace hb362
