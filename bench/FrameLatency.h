#pragma once

#include <QRect>
#include <chrono>
#include <vector>

#include "DamageWatch.h"

// A second of the count, on the boot clock.
struct TDueSecond {
    std::chrono::nanoseconds due;
    // From when on a frame can show it: when the handler had changed the
    // digits, or the due instant itself when that is not known.
    std::chrono::nanoseconds shownFrom;
    // Where the digits are in the window; empty: anywhere.
    QRect digits;
};

// How soon after each second a frame showed it, in milliseconds from the
// due instant.
struct TFrameLatencies {
    // Seconds without a frame of the digits before the next second.
    int missed = 0;
    // The frame's first report, and its last: the reports that follow the
    // first one closely belong to the same frame.
    std::vector<double> firstMs;
    std::vector<double> lastMs;
};

// `damage` oldest first; `seconds` in order.
TFrameLatencies FrameLatencies(const std::vector<TDueSecond>& seconds, const std::vector<TDamage>& damage);
