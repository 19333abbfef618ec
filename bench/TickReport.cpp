#include "TickReport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Percentile.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;
constexpr double SecondMs = 1000;

// The count the digits show: seconds, seconds - 1, ..., 1, then the end marker
// as second 0.
int ShownNumber(const QString& shown, const QString& endText)
{
    if (shown == endText)
        return 0;
    bool ok = false;
    const int number = shown.toInt(&ok);
    return ok ? number : -1;
}

// Steps of a sequence that should go up by one each time.
void CountSteps(int step, TTickReport& report)
{
    if (step <= 0)
        ++report.doubled;
    else
        report.skipped += step - 1;
}

} // namespace

TLateness SummariseLateness(const std::vector<double>& lateness)
{
    std::vector<double> magnitudes;
    TLateness summary;
    for (const double late : lateness) {
        magnitudes.push_back(std::abs(late));
        summary.earliest = std::min(summary.earliest, late);
    }
    summary.median = Percentile(magnitudes, 0.5);
    summary.p99 = Percentile(magnitudes, 0.99);
    summary.max = Percentile(magnitudes, 1.0);
    return summary;
}

TTickReport AnalyseTicks(const std::vector<TTick>& ticks, TBenchClock::time_point start, int seconds,
                         const QString& endText)
{
    TTickReport report;
    report.ticks = static_cast<int>(ticks.size());
    std::vector<double> lateness;
    long previousSecond = 0;
    int previousShown = seconds + 1;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const double sinceStart = Milliseconds(ticks[k].entry - start).count();
        // Against the second whose number it shows: a count that fell behind
        // stays late, one that caught up is on time again.
        const int shown = ShownNumber(ticks[k].shown, endText);
        const int dueSecond = shown >= 0 ? seconds + 1 - shown : static_cast<int>(k) + 1;
        const double late = sinceStart - dueSecond * SecondMs;
        lateness.push_back(late);

        const long second = std::lround(sinceStart / SecondMs);
        CountSteps(static_cast<int>(second - previousSecond), report);
        previousSecond = second;
        CountSteps(previousShown - shown, report);
        previousShown = shown;
        if (ticks[k].shown == endText)
            report.endError = late;
    }
    // A count cut short left out the seconds it never reached.
    report.skipped += std::max(0, previousShown);
    report.lateness = SummariseLateness(lateness);
    return report;
}
