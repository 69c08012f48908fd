#pragma once

namespace hb362::cli {

// Makes the console show what the program prints: its texts are UTF-8 and its progress
// line uses terminal control sequences. A Windows console needs both switched on; a
// terminal elsewhere already has them. Output to a file or a pipe is not touched.
void setUpConsole();

} // namespace hb362::cli
