/*
 * Gives the countdown its POSIX time source: one shared object that reads the system clock anew on
 * each call.
 */
#include <time.h>

#include "countdown/Clock.h"

namespace {

// CLOCK_MONOTONIC stops during suspend; CLOCK_BOOTTIME does not.
#ifdef CLOCK_BOOTTIME
constexpr clockid_t SinceBoot = CLOCK_BOOTTIME;
#else
constexpr clockid_t SinceBoot = CLOCK_MONOTONIC;
#endif

class TBootClock : public TClock {
public:
    Instant Now() const override
    {
        timespec now{};
        clock_gettime(SinceBoot, &now);
        // Both parts convert to nanoseconds: 5 s and 20 ns give 5000000020.
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
};

} // namespace

const TClock& BootClock()
{
    static const TBootClock clock;
    return clock;
}
