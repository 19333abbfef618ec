#pragma once

#include <cstdint>

// A moment as the machine's local calendar and clock write it.
struct TLocalTime {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The calendar clock people read: what the start and end of a count are
// shown in and what a count to "10:45" ends at. The count itself is measured
// on the boot clock (Clock.h); this one may be set by anyone at any time.
class TWallClock {
public:
    virtual ~TWallClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t NowUtcMs() const = 0;
    // The machine's local time of that instant, to the second.
    virtual TLocalTime ToLocal(std::int64_t utcMs) const = 0;
    // The instant of a local time, in milliseconds since 1970-01-01 UTC.
    virtual std::int64_t FromLocal(const TLocalTime& local) const = 0;
};

// The system's clock and time zone.
const TWallClock& SystemWallClock();
