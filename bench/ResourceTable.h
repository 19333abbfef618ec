/*
 * Turns run costs into means, ratios and printed rows; a ratio above 1 means the program cost more
 * than the baseline.
 */
#pragma once

#include <string>
#include <vector>

#include "ProgramRun.h"

// The program's costs over the baseline's.
struct TCostRatio {
    // Zeros let a default value start a WorseOf chain, as main does.
    double cpu = 0;
    double countCpu = 0;
    double memory = 0;
    double start = 0;
};

TRunCost MeanCost(const std::vector<TRunCost>& runs);
TCostRatio CostRatio(const TRunCost& program, const TRunCost& baseline);
// The larger of each ratio.
TCostRatio WorseOf(const TCostRatio& a, const TCostRatio& b);

void PrintFirstFrames(const std::string& label, const std::vector<double>& milliseconds);
void PrintCostHeader();
void PrintCost(const std::string& label, const TRunCost& cost);
void PrintRatio(const TCostRatio& ratio);
