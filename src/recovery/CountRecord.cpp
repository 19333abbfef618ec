#include "recovery/CountRecord.h"

std::int64_t RecordedEndUtcMs(const TCountRecord& record)
{
    return record.startUtcMs + std::int64_t{record.durationSeconds} * 1000 + record.suspendedMs;
}
