#pragma once

#include <vector>

// Nearest rank: the smallest of the values that `fraction` of them do not
// exceed; 0 for no values.
double Percentile(std::vector<double> values, double fraction);
