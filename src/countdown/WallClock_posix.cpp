#include <time.h>

#include "countdown/WallClock.h"

namespace {

// Whole seconds of an instant, rounded down also before 1970.
time_t SecondsOf(std::int64_t utcMs)
{
    return static_cast<time_t>(utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000));
}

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
        const time_t seconds = SecondsOf(utcMs);
        tm local{};
        localtime_r(&seconds, &local);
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
        return static_cast<std::int64_t>(mktime(&fields)) * 1000;
    }
};

} // namespace

const TWallClock& SystemWallClock()
{
    static const TSystemWallClock clock;
    return clock;
}
