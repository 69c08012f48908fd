#pragma once

#include <functional>

namespace hb362 {

// Ends the process at once, from wherever it is called (also inside a nested wait):
// output is flushed and nothing else runs. Tests replace the ending with a handler
// of their own; an empty handler restores the real one.
void endProgram();
void setEndProgramHandler(std::function<void()> handler);
// The exit status endProgram() ends with: 0 unless a request to stop set another.
void setEndStatus(int status);

} // namespace hb362
