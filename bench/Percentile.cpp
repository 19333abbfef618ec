/*
 * Sorts its own copy and picks by rank: of 5 values, fraction 0.5 gives the 3rd smallest.
 */
#include "Percentile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    // Fraction 0 gives rank 0, which is raised to 1.
    return values[std::max<std::size_t>(rank, 1) - 1];
}
