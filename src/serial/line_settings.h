#pragma once

#include <QString>

namespace hb362 {

// How a serial line is set: the baud rate, the data bits and the stop bits. There is
// never a parity bit.
struct LineSettings {
    int baud = 9600;
    int dataBits = 8;
    int stopBits = 2;

    // The same with another baud rate.
    constexpr LineSettings atBaud(int rate) const {
        LineSettings s = *this;
        s.baud = rate;
        return s;
    }
    // The port's settings text: "9600,n,8,2".
    QString text() const {
        return QStringLiteral("%1,n,%2,%3").arg(baud).arg(dataBits).arg(stopBits);
    }
    // A port can take it: a positive rate, 5 to 8 data bits, 1 or 2 stop bits.
    constexpr bool valid() const {
        return baud > 0 && dataBits >= 5 && dataBits <= 8 && (stopBits == 1 || stopBits == 2);
    }
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The settings a port starts with and the scan uses: 9600 baud, 8 data bits, 2 stop bits.
inline constexpr LineSettings kScanLine{};

} // namespace hb362
