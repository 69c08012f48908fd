#pragma once

#include <QString>
#include <array>

namespace hb362 {

constexpr int kEntries = 55;
constexpr int kPages = 7;
constexpr int kBaudSlots = 3;
// Page 4 holds keyboard codes, picked on the on-screen keyboard; page 7 infrared codes,
// which a received infrared code can fill in.
constexpr int kKeyboardPage = 4;
constexpr int kInfraredPage = 7;

// The controller's whole parameter set as plain values: what a file or an upload
// produces before it is applied, and what a file save or a download reads.
struct ParameterValues {
    // codes[entry-1][page-1]
    std::array<std::array<QString, kPages>, kEntries> codes{};
    // The start values, also what the window shows before any upload or load.
    std::array<QString, kBaudSlots> baudRates{QStringLiteral("1200"), QStringLiteral("9600"),
                                              QStringLiteral("1200")};
    int serialFlag = 1;   // Check串口上行: 0, 1 or 2
    int keyboardFlag = 1; // Checkps2上行: 0, 1 or 2

    QString& code(int entry, int page) { return codes[entry - 1][page - 1]; }
    const QString& code(int entry, int page) const { return codes[entry - 1][page - 1]; }

    bool operator==(const ParameterValues&) const = default;
};

// A flag holds 0 (unticked), 1 (ticked) or 2 (greyed); nothing else.
inline bool isValidFlag(int value) {
    return value >= 0 && value <= 2;
}

} // namespace hb362
