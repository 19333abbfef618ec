/*
 * Adds up when a count ends, in UTC milliseconds.
 */
#include "countdown/CountTimes.h"

#include <algorithm>

std::int64_t EndUtcMs(const TCountTimes& times, std::int64_t nowUtcMs)
{
    std::int64_t end = times.startUtcMs + std::int64_t{times.durationSeconds} * 1000 + times.suspendedMs;
    // A wall clock set back before the suspend began adds nothing.
    if (times.pausedSinceUtcMs)
        end += std::max<std::int64_t>(0, nowUtcMs - *times.pausedSinceUtcMs);
    return end;
}
