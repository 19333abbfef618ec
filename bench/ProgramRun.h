#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program the whole-process bench starts: its executable and the files it
// needs beside it, all taken from the build's program folder.
struct TBenchProgram {
    std::string label;
    std::string executable;
    std::vector<std::string> companions;
    std::vector<std::string> arguments;
    // Written beside the program as config.ini when set.
    std::optional<std::string> config;
};

// What one run of a program cost, from exec to its end.
struct TRunCost {
    double cpuSeconds = 0;
    // The CPU of the count alone, from F1 to the end (10 ms steps).
    double countCpuSeconds = 0;
    double peakMiB = 0;
    double firstFrameMs = 0;
};

// Runs the program from a folder of its own on the X display: waits for its
// first frame, makes the window fill the screen, presses F1, lets it count
// for `count` and ends it with SIGTERM. Throws std::runtime_error when the program does not get that far.
TRunCost RunProgram(const TBenchProgram& program, const std::string& display, std::chrono::milliseconds count);
