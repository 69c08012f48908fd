#pragma once

#include "parameter_values.h"

#include <QString>
#include <array>

namespace hb362 {

// Why a parameter file could not hold text exactly ("" when it can): a line break
// would split its line, and GBK must hold every character.
QString fileTextProblem(const QString& text);

// Gathers the fields of a set read from a document or a table: each baud text,
// flag and code exactly once, each a text the parameter file can hold. The setters
// return "" or the reason the field is refused.
class SetFields {
  public:
    QString setBaud(int slot, const QString& text);
    QString setFlag(int flag, int value);
    QString setCode(int page, int entry, const QString& text);

    // "" when every field was given, else the first one missing.
    QString missing() const;
    const ParameterValues& values() const { return values_; }

  private:
    ParameterValues values_;
    std::array<bool, kBaudSlots> baudSeen_{};
    std::array<bool, 2> flagSeen_{};
    std::array<std::array<bool, kEntries>, kPages> codeSeen_{};
};

} // namespace hb362
