// Presses and releases Return on the X display in DISPLAY through the XTest
// extension, as a person closing a message box would. The bench uses it to get the
// window program past its "连接成功！" box. Loads libX11 and libXtst at run time so
// that building it needs no X development headers.
#include <cstdio>
#include <dlfcn.h>

namespace {

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Flush = int (*)(void*);
using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
using FakeKeyEvent = int (*)(void*, unsigned int, int, unsigned long);

constexpr unsigned long kReturnKeysym = 0xff0d;

template <typename F> F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

int main() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) {
        std::fprintf(stderr, "press_return: needs libX11.so.6 and libXtst.so.6\n");
        return 2;
    }
    const auto openDisplay = symbol<OpenDisplay>(x11, "XOpenDisplay");
    const auto closeDisplay = symbol<CloseDisplay>(x11, "XCloseDisplay");
    const auto flush = symbol<Flush>(x11, "XFlush");
    const auto keycodeOf = symbol<KeysymToKeycode>(x11, "XKeysymToKeycode");
    const auto fakeKey = symbol<FakeKeyEvent>(xtst, "XTestFakeKeyEvent");
    if (!openDisplay || !closeDisplay || !flush || !keycodeOf || !fakeKey)
        return 2;

    void* display = openDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "press_return: cannot open the display\n");
        return 1;
    }
    const unsigned char key = keycodeOf(display, kReturnKeysym);
    fakeKey(display, key, 1, 0);
    fakeKey(display, key, 0, 0);
    flush(display);
    closeDisplay(display);
    return 0;
}
