#include "app_exit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hb362 {

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
int endStatus = 0;
} // namespace

void endProgram() {
    if (handler()) {
        handler()();
        return;
    }
    // No destructors and no event processing: a close in the middle of a transfer
    // must not let the interrupted sequence resume.
    std::fflush(nullptr);
    std::_Exit(endStatus);
}

void setEndProgramHandler(std::function<void()> h) {
    handler() = std::move(h);
}

void setEndStatus(int status) {
    endStatus = status;
}

} // namespace hb362
