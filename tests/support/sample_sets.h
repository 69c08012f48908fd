#pragma once

#include "params/parameter_values.h"

namespace hb362::test {

// A set away from the start values in every field a transfer carries: other baud texts
// (57600, 38400, 2400), other flags (2 and 0), and on every page codes of 1 to 8 bytes
// in entries 1, 4, 7, ... 55, written as an upload shows them (upper-case pairs, each
// followed by a blank), so that what goes round the controller comes back equal. A
// test that needs something particular changes a copy.
ParameterValues nonDefaultSet();

} // namespace hb362::test
