/*
 * Reads a process's user and system time from /proc and converts the clock ticks to seconds.
 */
#include "Projector.h"

#include <sstream>

#include <unistd.h>

#include "Processes.h"

double CpuSeconds(pid_t pid)
{
    std::istringstream stat(RunCommand("cat /proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    long ticks = 0;
    // utime and stime, the 14th and 15th fields.
    for (int index = 1; stat >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::stol(field);
    // At 100 ticks a second, 150 + 50 ticks give 2.0.
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
