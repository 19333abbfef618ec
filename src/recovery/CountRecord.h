#pragma once

#include <cstdint>
#include <string>

#include "countdown/CountState.h"
#include "countdown/CountTimes.h"

// A running or held count as it is kept on disk, so that it outlives the
// program: its times on the wall clock, the duration as it was given and the
// options it runs with.
struct TCountRecord {
    TCountTimes times;
    std::string durationText;
    TCountOptions options;
};

// The end as it stood when the record was made: start, duration and every
// suspend before it; a pause in progress is counted up to its beginning.
std::int64_t RecordedEndUtcMs(const TCountRecord& record);
