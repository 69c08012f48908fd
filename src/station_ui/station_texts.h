#pragma once

#include "params/blocks.h"
#include "params/parameter_values.h"
#include "params/set_reading.h"
#include "protocol/station_types.h"

#include <QColor>
#include <QString>

namespace hb362::station {

// What the station window says, in the installers' words.

// Why a controller failed: "第3页“中控串口到VOD”未被中控确认", ...
QString failureWords(const StationResult& result);

// Why a template file could not be read (a JSON or CSV reader's detail kept as it is).
QString readProblemWords(const SetFileRead& read);

// Why a slot or code of the template cannot go to a controller.
QString refusalWords(const UnsendableCode& code, const ParameterValues& values);

// The one-line summary of a template: its three rates, its two flags and how many
// codes each page sets.
QString templateSummary(const ParameterValues& values);

// A tile's word and colour for a port's state (a finished controller's result is
// shown by resultWords instead).
struct TileLook {
    QString word;
    QColor color;
};
TileLook stateLook(const PortState& state);
TileLook resultLook(const StationResult& result);

inline const QColor kWaitingGrey{200, 200, 200};
inline const QColor kWorkingYellow{255, 220, 0};
inline const QColor kDoneGreen{0, 255, 0}; // the main window's green
inline const QColor kFailedRed{255, 80, 80};
inline const QColor kBusyOrange{255, 170, 60};

} // namespace hb362::station

namespace hb362::station {

// A result's differences: "第2页“…”第1项：应为“11 22 ”，读回“EE ”", one per field.
QString differenceWords(const StationResult& result);

} // namespace hb362::station
