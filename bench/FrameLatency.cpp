/*
 * Walks the seconds and the damage reports side by side, with one index into the reports that only
 * moves forward, so both lists must be in time order. Each second ends up either as one entry in
 * both latency lists or as one more in the missed count.
 */
#include "FrameLatency.h"

namespace {

using Nanoseconds = std::chrono::nanoseconds;
using namespace std::chrono_literals;

// Reports closer together than this belong to one frame.
constexpr Nanoseconds FrameGap = 4ms;

double Ms(Nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool ShowsDigits(const TDamage& report, const TDueSecond& second)
{
    return second.digits.isEmpty() || report.area.intersects(second.digits);
}

} // namespace

TFrameLatencies FrameLatencies(const std::vector<TDueSecond>& seconds, const std::vector<TDamage>& damage)
{
    TFrameLatencies result;
    std::size_t next = 0;
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        const TDueSecond& second = seconds[k];
        const Nanoseconds until = k + 1 < seconds.size() ? seconds[k + 1].due : Nanoseconds::max();
        while (next < damage.size() && (damage[next].at < second.shownFrom || !ShowsDigits(damage[next], second)))
            ++next;
        // A report at or after the next due instant is not consumed here, so the next second can
        // still claim it.
        if (next == damage.size() || damage[next].at >= until) {
            ++result.missed;
            continue;
        }
        const Nanoseconds first = damage[next].at;
        Nanoseconds last = first;
        // The rest of the flush (the line under the digits, say) is the same frame.
        for (; next < damage.size() && damage[next].at - last < FrameGap && damage[next].at < until; ++next)
            last = damage[next].at;
        result.firstMs.push_back(Ms(first - second.due));
        result.lastMs.push_back(Ms(last - second.due));
    }
    return result;
}
