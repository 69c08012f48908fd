// Left out of the build flags: they would turn open() into another symbol or an inline.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE

#include "slow_device.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

// Guards the four settings below, since open and write can be called from any thread.
std::mutex configMutex;
std::string slowDevice;
int openDelayMs = 0;
int writeDelayMs = 0;
// The environment is read once per process, by the first call that needs it.
std::once_flag fromEnvironment;

int envMs(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives 0, which turns that delay off. atoi also gives 0 for text that is
    // not a number.
    return value ? std::atoi(value) : 0;
}

void readEnvironment() {
    std::call_once(fromEnvironment, [] {
        const char* device = std::getenv("HB362_SLOW_DEVICE");
        // Without a device name nothing is read, and slowDevice stays empty, so no call is slowed
        // until hb362_slow_device_set.
        if (!device || !*device)
            return;
        const std::lock_guard lock(configMutex);
        slowDevice = device;
        openDelayMs = envMs("HB362_SLOW_OPEN_MS");
        writeDelayMs = envMs("HB362_SLOW_WRITE_MS");
    });
}

void sleepMs(int ms) {
    // The delay is split into seconds and nanoseconds; for example, 2500 ms becomes 2 s and
    // 500000000 ns.
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    // A sleep interrupted by a signal resumes with the time still left, which nanosleep has
    // written back into left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// How long a call on path is to take.
int delayFor(const char* path, bool write) {
    if (!path)
        return 0;
    readEnvironment();
    const std::lock_guard lock(configMutex);
    // Only an exact string match counts, so the path has to be spelled as the program opens it.
    if (slowDevice.empty() || slowDevice != path)
        return 0;
    return write ? writeDelayMs : openDelayMs;
}

int writeDelay(int fd) {
    {
        readEnvironment();
        const std::lock_guard lock(configMutex);
        // This check comes first, so a process without a slowed device or a write delay never
        // reads /proc on every write.
        if (slowDevice.empty() || writeDelayMs <= 0)
            return 0;
    }
    char link[64];
    char target[512];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // The descriptor's path is read from its /proc/self/fd link. readlink adds no terminating
    // zero, so one byte is kept free for it.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    // A failed or empty readlink means no delay.
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return delayFor(target, true);
}

template <typename F> F next(const char* name) {
    // RTLD_NEXT finds the C library's own function behind these replacements, so the real call
    // still happens after the delay.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool takesMode(int flags) {
    // open takes a third mode argument only with O_CREAT or O_TMPFILE. O_TMPFILE includes the
    // O_DIRECTORY bit, so the whole mask has to match, or a plain directory open would count.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

extern "C" {

// readEnvironment runs first, so its once-only read cannot later overwrite the values set here.
void hb362_slow_device_set(const char* device, int openMs, int writeMs) {
    readEnvironment();
    const std::lock_guard lock(configMutex);
    slowDevice = device ? device : "";
    openDelayMs = openMs;
    writeDelayMs = writeMs;
}

// The mode is fetched from the variadic arguments only when the flags say it was passed; otherwise
// 0 is passed on. The real function is looked up once for each replaced name.
#define HB362_SLOW_OPEN(name)                                                                      \
    int name(const char* path, int flags, ...) {                                                   \
        mode_t mode = 0;                                                                           \
        if (takesMode(flags)) {                                                                    \
            va_list args;                                                                          \
            va_start(args, flags);                                                                 \
            mode = va_arg(args, mode_t);                                                           \
            va_end(args);                                                                          \
        }                                                                                          \
        if (const int ms = delayFor(path, false); ms > 0)                                          \
            sleepMs(ms);                                                                           \
        static const auto real = next<int (*)(const char*, int, ...)>(#name);                      \
        return real(path, flags, mode);                                                            \
    }

#define HB362_SLOW_OPENAT(name)                                                                    \
    int name(int dir, const char* path, int flags, ...) {                                          \
        mode_t mode = 0;                                                                           \
        if (takesMode(flags)) {                                                                    \
            va_list args;                                                                          \
            va_start(args, flags);                                                                 \
            mode = va_arg(args, mode_t);                                                           \
            va_end(args);                                                                          \
        }                                                                                          \
        if (const int ms = delayFor(path, false); ms > 0)                                          \
            sleepMs(ms);                                                                           \
        static const auto real = next<int (*)(int, const char*, int, ...)>(#name);                 \
        return real(dir, path, flags, mode);                                                       \
    }

// Both the plain and the 64-bit names are replaced, because a program may be built to call either.
HB362_SLOW_OPEN(open)
HB362_SLOW_OPEN(open64)
HB362_SLOW_OPENAT(openat)
HB362_SLOW_OPENAT(openat64)

ssize_t write(int fd, const void* bytes, size_t n) {
    // Every write is checked, but only writes to the slowed device wait.
    if (const int ms = writeDelay(fd); ms > 0)
        sleepMs(ms);
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, bytes, n);
}
}
