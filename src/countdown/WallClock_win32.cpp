#include <windows.h>

#include <time.h>

#include "countdown/WallClock.h"

namespace {

// FILETIME counts 100 ns steps from 1601-01-01 UTC.
constexpr std::int64_t FileTimeAt1970 = 116444736000000000LL;

__time64_t SecondsOf(std::int64_t utcMs)
{
    return static_cast<__time64_t>(utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000));
}

class TSystemWallClock : public TWallClock {
public:
    std::int64_t NowUtcMs() const override
    {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        const std::int64_t steps =
            (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | static_cast<std::int64_t>(now.dwLowDateTime);
        return (steps - FileTimeAt1970) / 10000;
    }

    TLocalTime ToLocal(std::int64_t utcMs) const override
    {
        const __time64_t seconds = SecondsOf(utcMs);
        tm local{};
        _localtime64_s(&local, &seconds);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }

    std::int64_t FromLocal(const TLocalTime& local) const override
    {
        tm fields{};
        fields.tm_year = local.year - 1900;
        fields.tm_mon = local.month - 1;
        fields.tm_mday = local.day;
        fields.tm_hour = local.hour;
        fields.tm_min = local.minute;
        fields.tm_sec = local.second;
        fields.tm_isdst = -1; // the zone's own rule for that day
        return static_cast<std::int64_t>(_mktime64(&fields)) * 1000;
    }
};

} // namespace

const TWallClock& SystemWallClock()
{
    static const TSystemWallClock clock;
    return clock;
}
