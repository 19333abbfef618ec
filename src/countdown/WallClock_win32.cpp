/*
 * Reads the Windows system time and converts instants to and from local time through the C
 * runtime; the clock object holds no state.
 */
#include <windows.h>

#include <time.h>

#include "countdown/LocalTimeFields.h"
#include "countdown/WallClock.h"

namespace {

// FILETIME counts 100 ns steps from 1601-01-01 UTC.
constexpr std::int64_t FileTimeAt1970 = 116444736000000000LL;

class TSystemWallClock : public TWallClock {
public:
    std::int64_t NowUtcMs() const override
    {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        // FILETIME comes as two unsigned 32-bit halves; the high one is widened before the shift
        // so that its bits are not lost.
        const std::int64_t steps =
            (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | static_cast<std::int64_t>(now.dwLowDateTime);
        // 10000 steps of 100 ns make one millisecond.
        return (steps - FileTimeAt1970) / 10000;
    }

    // The 64-bit forms: a 32-bit time_t ends in 2038.
    TLocalTime ToLocal(std::int64_t utcMs) const override
    {
        const auto seconds = static_cast<__time64_t>(WholeSecondsOf(utcMs));
        tm local{};
        // Here the result comes first and the time second, the reverse of localtime_r.
        _localtime64_s(&local, &seconds);
        return LocalTimeOf(local);
    }

    std::int64_t FromLocal(const TLocalTime& local) const override
    {
        tm fields = FieldsOf(local);
        return static_cast<std::int64_t>(_mktime64(&fields)) * 1000;
    }
};

} // namespace

const TWallClock& SystemWallClock()
{
    static const TSystemWallClock clock;
    return clock;
}
