#pragma once

namespace hb362 {

class MainWindow;

// Ends the window program on SIGINT, SIGTERM and SIGHUP (a logout, a kill, Ctrl-C in
// the terminal that started it) as its close box does, whatever it is doing: the
// release goes out twice, the port is closed, and the program exits with 128 plus
// the signal's number. Lasts as long as the program.
void endOnStopRequests(MainWindow& window);

} // namespace hb362
