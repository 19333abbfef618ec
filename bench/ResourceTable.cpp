/*
 * Averages repeated runs, divides one mean by another and prints the results as a fixed-width
 * table on stdout. The header, cost and ratio rows share column widths but not a format string, so
 * a change to one must be made in all three.
 */
#include "ResourceTable.h"

#include <algorithm>
#include <cstdio>

TRunCost MeanCost(const std::vector<TRunCost>& runs)
{
    TRunCost mean;
    for (const TRunCost& run : runs) {
        mean.cpuSeconds += run.cpuSeconds;
        mean.countCpuSeconds += run.countCpuSeconds;
        mean.peakMiB += run.peakMiB;
        mean.firstFrameMs += run.firstFrameMs;
    }
    // At least 1, so an empty list is not divided by zero.
    const auto count = static_cast<double>(std::max<std::size_t>(runs.size(), 1));
    mean.cpuSeconds /= count;
    mean.countCpuSeconds /= count;
    mean.peakMiB /= count;
    // MeasureAt replaces this mean with a median that also covers the start-only runs.
    mean.firstFrameMs /= count;
    return mean;
}

TCostRatio CostRatio(const TRunCost& program, const TRunCost& baseline)
{
    return {program.cpuSeconds / baseline.cpuSeconds, program.countCpuSeconds / baseline.countCpuSeconds,
            program.peakMiB / baseline.peakMiB, program.firstFrameMs / baseline.firstFrameMs};
}

TCostRatio WorseOf(const TCostRatio& a, const TCostRatio& b)
{
    // Taken field by field, so the result can mix screen sizes: cpu 1.1 and 1.3 with memory 1.2
    // and 1.0 give 1.3 and 1.2.
    return {std::max(a.cpu, b.cpu), std::max(a.countCpu, b.countCpu), std::max(a.memory, b.memory),
            std::max(a.start, b.start)};
}

void PrintFirstFrames(const std::string& label, const std::vector<double>& milliseconds)
{
    std::printf("first frames, %s:", label.c_str());
    for (const double value : milliseconds)
        std::printf(" %.0f", value);
    std::printf(" ms\n");
    std::fflush(stdout);
}

void PrintCostHeader()
{
    std::printf("%-22s %8s %10s %9s %12s\n", "run", "cpu s", "count cpu", "peak MiB", "first frame");
}

void PrintCost(const std::string& label, const TRunCost& cost)
{
    std::printf("%-22s %8.3f %10.2f %9.1f %9.1f ms\n", label.c_str(), cost.cpuSeconds, cost.countCpuSeconds,
                cost.peakMiB, cost.firstFrameMs);
    // Shows the row before the next long run, even when stdout is a pipe.
    std::fflush(stdout);
}

void PrintRatio(const TCostRatio& ratio)
{
    // Each width is one less than its column's, leaving room for the x: 7 + 1 = 8.
    std::printf("%-22s %7.2fx %9.2fx %8.2fx %11.2fx\n", "program / baseline", ratio.cpu, ratio.countCpu,
                ratio.memory, ratio.start);
}
