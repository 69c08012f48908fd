#pragma once

// A device that hangs: the open and write calls of the C library, replaced so that
// they take a long time on one device path, as a Bluetooth serial port whose device
// is away does. Built twice: as a library for LD_PRELOAD into a program the test
// starts, set up by the environment:
//
//     HB362_SLOW_DEVICE=/dev/pts/7   the device (its path as the program opens it)
//     HB362_SLOW_OPEN_MS=5000        how long each open of it takes (default 0)
//     HB362_SLOW_WRITE_MS=5000       how long each write to it takes (default 0)
//
// and linked into a test program itself, set up by hb362_slow_device_set() (the environment
// is read too, once, before the first call is slowed).

extern "C" {
// Slows the open and write calls for device (null or "": none) from now on.
void hb362_slow_device_set(const char* device, int openMs, int writeMs);
}
