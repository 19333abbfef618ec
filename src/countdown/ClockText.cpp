/*
 * Formats seconds and times of day as zero-padded text, built in a local buffer and returned as a
 * string.
 */
#include "countdown/ClockText.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr std::int64_t SecondsPerDay = 86400;
}

std::string ClockText(std::int32_t seconds)
{
    // Widened before llabs, because the magnitude of INT32_MIN does not fit in 32 bits; -90061
    // leaves 3661, shown as "01:01:01".
    const std::int64_t withinDay = std::llabs(static_cast<std::int64_t>(seconds)) % SecondsPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(withinDay / 3600),
                  static_cast<int>(withinDay / 60 % 60), static_cast<int>(withinDay % 60));
    return text;
}

std::string TimeOfDayText(int hour, int minute, std::optional<int> second)
{
    char text[16];
    if (second)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, *second);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}
