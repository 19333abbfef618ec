#pragma once

#include <cstdint>
#include <ctime>

#include "countdown/WallClock.h"

// What both systems' C libraries share of the local calendar: struct tm.

// Whole seconds of an instant, rounded down also before 1970.
std::int64_t WholeSecondsOf(std::int64_t utcMs);
TLocalTime LocalTimeOf(const std::tm& fields);
// The fields for mktime, the zone's own summer-time rule left to it.
std::tm FieldsOf(const TLocalTime& local);
