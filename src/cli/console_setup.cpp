/*
 * On Windows, switches console output to UTF-8 and turns on terminal control sequences for
 * standard output and standard error; on other systems it does nothing.
 */
#include "console_setup.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace hb362::cli {

void setUpConsole() {
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
            SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
#endif
}

} // namespace hb362::cli
