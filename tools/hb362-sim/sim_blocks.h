#pragma once

#include "params/parameter_values.h"

#include <QByteArray>

namespace hb362::sim {

// The controller's side of the 496-byte blocks, written from their byte layout alone
// and sharing no code with the program's own block functions, so that a fault the
// program makes the same way in both directions cannot hide behind the simulator.
//
// System block: 88 68 66 88, the three baud codes (01..07 for 1200..57600), the two
// flags, 486 bytes 00, the sum of bytes 0..494 modulo 256.
// Page block: for each of the 55 entries a count byte and 8 data bytes, then the sum.
constexpr int kBlockSize = 496;

QByteArray systemBlock(const ParameterValues& values);
QByteArray pageBlock(const ParameterValues& values, int page);

enum class BlockVerdict { Kept, WrongSize, WrongHeader, WrongChecksum };
// Takes a downloaded block into values as the controller keeps it; a block it would
// refuse changes nothing.
BlockVerdict keepSystemBlock(const QByteArray& block, ParameterValues& values);
BlockVerdict keepPageBlock(const QByteArray& block, int page, ParameterValues& values);
// "a wrong checksum", ...: why a block was refused, for the log.
const char* verdictWords(BlockVerdict verdict);

} // namespace hb362::sim
