#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "countdown/WallClock.h"

// The time of day a count lasts until: "10:45" or "10:45:30", today.
struct TClockTime {
    int hour = 0;
    int minute = 0;
    std::optional<int> second; // as typed: "10:45" shows without seconds
};

// Whether a typed duration means a clock time rather than seconds: it holds
// a colon (also the full-width one a Chinese input method gives).
bool IsClockTime(const std::string& text);
// H:MM or H:MM:SS, 0:00 to 23:59:59; throws EConvertError naming the text
// for anything else.
TClockTime ParseClockTime(const std::string& text);
// "10:45", "09:05:30": how it is kept and named.
std::string ClockTimeText(const TClockTime& time);
// That time today, on the wall clock of now; throws EConvertError saying
// so when it is not later than now: a count never runs into tomorrow.
std::int64_t ClockTimeToday(const TClockTime& time, const TWallClock& wall, std::int64_t nowUtcMs);
// A duration as typed, seconds or a clock time, in seconds for a count
// whose first number shows at firstNumberUtcMs: its end marker shows at the
// first tick at or after that time. Throws EConvertError.
std::int32_t DurationSeconds(const std::string& text, const TWallClock& wall, std::int64_t nowUtcMs,
                             std::int64_t firstNumberUtcMs);
