#pragma once

#include "params/parameter_values.h"

namespace hb362::sim {

// The set the simulator holds when it is given no file: a code on most entries of
// every page, lengths 1 to 8 bytes, some entries empty. Entry 1 of page 1 is
// written "0a 0B", with a lower-case digit, as a person might type it.
ParameterValues sampleSet();

} // namespace hb362::sim
