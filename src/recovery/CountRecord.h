#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "countdown/CountState.h"

// A running or held count as it is kept on disk, so that it outlives the
// program: its times on the wall clock, the duration as it was given and the
// options it runs with.
struct TCountRecord {
    std::int64_t startUtcMs = 0;
    std::int32_t durationSeconds = 0;
    std::int64_t suspendedMs = 0;
    std::optional<std::int64_t> pausedSinceUtcMs;
    std::string durationText;
    TCountOptions options;
};

// The end as it stood when the record was made: start, duration and every
// suspend before it; a pause in progress is counted up to its beginning.
std::int64_t RecordedEndUtcMs(const TCountRecord& record);
