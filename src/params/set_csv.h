#pragma once

#include "parameter_values.h"
#include "set_json.h"
#include "set_labels.h"

#include <QByteArray>

namespace hb362 {

// The whole set as a table for spreadsheet programs: UTF-8 with a byte-order mark
// (so they read the Chinese names right), CR LF, a header row and one row per field:
//   page,entry,name,code
//   baud,1,"Link485波特率","1200"
//   flag,2,"中控键盘到VOD","1"
//   1,1,"预留 1","0A 0B "
// Names and codes are always quoted, so blanks at either end survive. A cell text
// that a spreadsheet would run as a formula (it begins with = + - @, a tab or a
// carriage return) gets an apostrophe in front, and so does one that begins with
// an apostrophe; reading takes exactly one leading apostrophe away again.
QByteArray setToCsv(const ParameterValues& values, const EntryNames& names);

// Reads that table back strictly: the header row, four cells in every row, every
// field exactly once, texts a parameter file can hold. The byte-order mark may be
// missing; names are for people and are not read.
SetRead setFromCsv(const QByteArray& bytes);

// One cell as those tables write it: quoted, quotes doubled, a formula guarded.
QString csvCell(const QString& text);

} // namespace hb362
