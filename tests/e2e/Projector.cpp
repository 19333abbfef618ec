#include "Projector.h"

#include <regex>
#include <sstream>

#include <unistd.h>

#include "Processes.h"

bool PlugInProjector(const std::string& display)
{
    const std::string xrandr = "DISPLAY=" + display + " xrandr ";
    RunCommand(xrandr + "--addmode DUMMY1 1280x800");
    RunCommand(xrandr + "--output DUMMY1 --mode 1280x800 --right-of DUMMY0");
    // DUMMY1 reads as connected only after one plain query.
    RunCommand(xrandr);
    return OutputLayout(display).size() == 2;
}

std::map<std::string, std::string> OutputLayout(const std::string& display)
{
    std::istringstream lines(RunCommand("DISPLAY=" + display + " xrandr --query"));
    static const std::regex lit(R"(^(\S+) connected (primary )?(\d+x\d+\+\d+\+\d+))");
    std::map<std::string, std::string> layout;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, lit))
            layout[match[1]] = match[3];
    }
    return layout;
}

double CpuSeconds(pid_t pid)
{
    std::istringstream stat(RunCommand("cat /proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    long ticks = 0;
    // utime and stime, the 14th and 15th fields.
    for (int index = 1; stat >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::stol(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
