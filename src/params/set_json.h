#pragma once

#include "parameter_values.h"
#include "set_labels.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace hb362 {

// A set read from a document or a table, or where and why it was refused.
struct SetRead {
    std::optional<ParameterValues> values;
    QString error;     // "$.pages[2].entries[11].code (line 40): ..." or "line 12: ..."
    QString note = {}; // how it was read, when a person should know (a CSV read as GBK)
};

// The whole set as UTF-8 JSON for people and scripts, members always in this order:
//   {"bauds": [{"slot": 1, "name": "Link485波特率", "value": "1200"}, ...],
//    "flags": [{"slot": 1, "name": "中控串口到VOD", "value": 1}, ...],
//    "pages": [{"page": 1, "caption": "墙板到中控",
//               "entries": [{"number": 1, "name": "预留 1", "code": "0A 0B "}, ...]},
//              ...]}
// Entries of the keyboard page also carry "key", the name of the key their code
// stands for, where it stands for one. Every text is the set's own, unchanged.
QByteArray setToJson(const ParameterValues& values, const EntryNames& names);

// Reads that form back strictly: every baud rate, flag, page and entry exactly once,
// no member the form does not have, texts a parameter file can hold. Names, captions
// and keys are for people and are not read.
SetRead setFromJson(const QByteArray& bytes);

} // namespace hb362
