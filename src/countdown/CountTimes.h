#pragma once

#include <cstdint>
#include <optional>

// A count as the wall clock sees it, enough to show its start and end and
// to go on with it after the program ended: startUtcMs is when its first
// number showed, so it ends (the digits show the end marker) at EndUtcMs.
struct TCountTimes {
    std::int64_t startUtcMs = 0;
    std::int32_t durationSeconds = 0; // as given, not counting the suspends
    // Every suspend that ended, in total.
    std::int64_t suspendedMs = 0;
    // Held since then, when it is held now.
    std::optional<std::int64_t> pausedSinceUtcMs;
};

// Start + duration + every suspend so far, the one in progress counted up to now.
std::int64_t EndUtcMs(const TCountTimes& times, std::int64_t nowUtcMs);
