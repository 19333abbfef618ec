#pragma once

#include <chrono>

// What a count is measured on: a clock that runs on while the machine
// sleeps and never jumps when someone sets the wall clock.
class TClock {
public:
    // Time since an arbitrary point of this clock's own.
    using Instant = std::chrono::nanoseconds;

    virtual ~TClock() = default;
    virtual Instant Now() const = 0;
};

// The machine's clock since boot, suspend included.
const TClock& BootClock();
