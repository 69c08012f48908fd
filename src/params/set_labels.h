#pragma once

#include "parameter_values.h"

#include <QString>
#include <array>

namespace hb362 {

// The captions a person knows the fields of the set by, as the window shows them.

// "Link485波特率", "VOD串口波特率", "DSP串口波特率" for slots 1..3.
QString baudCaption(int slot);

// "中控串口到VOD" (1, the serial flag) and "中控键盘到VOD" (2, the keyboard flag).
QString flagCaption(int flag);
constexpr int kFlagCount = 2;
int flagValue(const ParameterValues& values, int flag);
void setFlagValue(ParameterValues& values, int flag, int value);

// "预留 7": the caption of an entry without a name of its own.
QString defaultEntryCaption(int entry);

// The names of entries 1..55 (index entry - 1) from the settings file, "" where
// none is given.
using EntryNames = std::array<QString, kEntries>;
EntryNames storedEntryNames(const QString& settingsPath);
// The caption of every entry as the window shows it: its stored name where it has a
// non-empty one, else the default caption.
EntryNames entryCaptions(const QString& settingsPath);
EntryNames defaultEntryCaptions();

} // namespace hb362
