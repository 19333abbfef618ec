#pragma once

#include <cstdint>

#include "countdown/WallClock.h"

// A wall clock the test sets, in a time zone of a fixed offset from UTC
// (no summer time).
class TManualWallClock : public TWallClock {
public:
    explicit TManualWallClock(std::int32_t utcOffsetMinutes = 60)
        : offsetMs_(std::int64_t{utcOffsetMinutes} * 60000)
    {
    }

    std::int64_t NowUtcMs() const override { return nowUtcMs_; }
    void Set(std::int64_t utcMs) { nowUtcMs_ = utcMs; }
    // Sets the clock to that local time.
    void SetLocal(const TLocalTime& local, std::int32_t ms = 0) { nowUtcMs_ = FromLocal(local) + ms; }
    void Advance(std::int64_t ms) { nowUtcMs_ += ms; }

    TLocalTime ToLocal(std::int64_t utcMs) const override
    {
        const std::int64_t localMs = utcMs + offsetMs_;
        std::int64_t seconds = FloorDiv(localMs, 1000);
        const std::int64_t days = FloorDiv(seconds, 86400);
        seconds -= days * 86400;
        TLocalTime local = CivilFromDays(days);
        local.hour = static_cast<int>(seconds / 3600);
        local.minute = static_cast<int>(seconds / 60 % 60);
        local.second = static_cast<int>(seconds % 60);
        return local;
    }

    std::int64_t FromLocal(const TLocalTime& local) const override
    {
        const std::int64_t seconds = DaysFromCivil(local.year, local.month, local.day) * 86400 +
                                     local.hour * 3600 + local.minute * 60 + local.second;
        return seconds * 1000 - offsetMs_;
    }

private:
    static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

    // Days since 1970-01-01 of a date of the proleptic Gregorian calendar
    // (H. Hinnant's algorithm, eras of 400 years).
    static std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
    {
        y -= m <= 2 ? 1 : 0;
        const std::int64_t era = FloorDiv(y, 400);
        const std::int64_t yoe = y - era * 400;
        const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }

    static TLocalTime CivilFromDays(std::int64_t z)
    {
        z += 719468;
        const std::int64_t era = FloorDiv(z, 146097);
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const auto y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
        return {y, m, d, 0, 0, 0};
    }

    std::int64_t offsetMs_;
    // 2027-01-04 09:00 at UTC+1: a Monday morning, far from the epoch.
    std::int64_t nowUtcMs_ = 1799049600000;
};
