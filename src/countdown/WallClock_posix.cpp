/*
 * Reads the POSIX realtime clock and converts instants to and from local time through the C
 * library; the clock object holds no state.
 */
#include <time.h>

#include "countdown/LocalTimeFields.h"
#include "countdown/WallClock.h"

namespace {

class TSystemWallClock : public TWallClock {
public:
    std::int64_t NowUtcMs() const override
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    TLocalTime ToLocal(std::int64_t utcMs) const override
    {
        const auto seconds = static_cast<time_t>(WholeSecondsOf(utcMs));
        tm local{};
        // The reentrant form fills our own struct instead of a buffer shared by the whole process.
        localtime_r(&seconds, &local);
        return LocalTimeOf(local);
    }

    std::int64_t FromLocal(const TLocalTime& local) const override
    {
        tm fields = FieldsOf(local);
        // mktime works in whole seconds, so the result is a multiple of 1000.
        return static_cast<std::int64_t>(mktime(&fields)) * 1000;
    }
};

} // namespace

const TWallClock& SystemWallClock()
{
    static const TSystemWallClock clock;
    return clock;
}
