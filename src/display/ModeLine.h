#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/Display.h"

// One mode an output can show, with its refresh in whole hertz.
struct TModeLine {
    unsigned long id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refresh = 0;
};

// The timing numbers a mode's refresh follows from.
struct TModeTiming {
    unsigned long dotClock = 0;
    unsigned int hTotal = 0;
    unsigned int vTotal = 0;
    bool interlaced = false;
    bool doubleScan = false;
};

// Frames per second rounded to whole hertz, as Windows reports a rate;
// 0 when the timing has no totals.
std::uint32_t RefreshHz(const TModeTiming& timing);

// The mode `request` asks for among `modes`, the output now showing
// `current`. Width or height left out of the mask keep the current one; a
// frequency left out (or 0/1, the "hardware default") keeps the current
// rate when that size offers it, else takes the highest rate.
std::optional<TModeLine> PickMode(const std::vector<TModeLine>& modes, const TModeLine& current,
                                  const TDevMode& request);
