#include "recovery/CountRecord.h"

std::int64_t RecordedEndUtcMs(const TCountRecord& record)
{
    // Without a pause in progress the end does not depend on the time asked at.
    return EndUtcMs(record.times, record.times.pausedSinceUtcMs.value_or(record.times.startUtcMs));
}
