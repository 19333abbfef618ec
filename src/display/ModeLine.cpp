/*
 * Turns raw timing numbers into whole-hertz rates and picks, from a list of modes, the one that
 * answers a request. Rates are compared for exact equality, which works because RefreshHz has
 * already rounded them.
 */
#include "display/ModeLine.h"

#include <cmath>

namespace {

// Windows takes these frequencies as "whatever the hardware defaults to".
constexpr std::uint32_t HighestDefaultFrequency = 1;

bool Asks(const TDevMode& request, std::uint32_t field)
{
    return (request.fields & field) != 0;
}

} // namespace

std::uint32_t RefreshHz(const TModeTiming& timing)
{
    // A double, since halving an odd total such as 1125 lines gives 562.5.
    double lines = timing.vTotal;
    if (timing.interlaced)
        lines /= 2;
    if (timing.doubleScan)
        lines *= 2;
    const double pixelsPerFrame = static_cast<double>(timing.hTotal) * lines;
    if (pixelsPerFrame <= 0)
        return 0;
    // For example 65,000,000 / (1344 * 806) is about 60.004, which gives 60.
    return static_cast<std::uint32_t>(std::lround(static_cast<double>(timing.dotClock) / pixelsPerFrame));
}

std::optional<TModeLine> PickMode(const std::vector<TModeLine>& modes, const TModeLine& current,
                                  const TDevMode& request)
{
    const std::uint32_t width = Asks(request, DevModeFields::Width) ? request.width : current.width;
    const std::uint32_t height = Asks(request, DevModeFields::Height) ? request.height : current.height;
    const bool rateGiven = Asks(request, DevModeFields::Frequency) && request.frequency > HighestDefaultFrequency;

    std::optional<TModeLine> highest;
    for (const TModeLine& mode : modes) {
        if (mode.width != width || mode.height != height)
            continue;
        if (rateGiven) {
            if (mode.refresh == request.frequency)
                return mode;
            continue;
        }
        if (mode.refresh == current.refresh)
            return mode;
        // The strict comparison keeps the earlier of two equal rates.
        if (!highest || mode.refresh > highest->refresh)
            highest = mode;
    }
    // A rate asked for by number is never replaced by another one.
    return rateGiven ? std::nullopt : highest;
}
