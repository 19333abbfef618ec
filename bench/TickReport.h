#pragma once

#include <QString>
#include <vector>

#include "TickRecorder.h"

// Wake-ups against their deadlines, in milliseconds.
struct TLateness {
    // Of |lateness|.
    double median = 0;
    double p99 = 0;
    double max = 0;
    // The most negative lateness: a wake-up that came early.
    double earliest = 0;
};

TLateness SummariseLateness(const std::vector<double>& lateness);

// How a count of `seconds` kept time: each tick against the instant its
// number is due, start + (seconds + 1 - number) s, on the monotonic clock.
struct TTickReport {
    int ticks = 0;
    TLateness lateness;
    // The tick that showed the end, against start + (seconds + 1) s.
    double endError = 0;
    // Counted both on the clock (two ticks in one second, a second without
    // a tick) and in the digits (a number shown twice or left out).
    int skipped = 0;
    int doubled = 0;
};

TTickReport AnalyseTicks(const std::vector<TTick>& ticks, TBenchClock::time_point start, int seconds,
                         const QString& endText);
