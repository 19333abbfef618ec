#include "ProcessCpu.h"

#include <sstream>
#include <string>

#include <unistd.h>

#include "Files.h"

double CpuSecondsSoFar(pid_t pid)
{
    const std::string stat = FileBytes("/proc/" + std::to_string(pid) + "/stat");
    // Fields after the command name, which may hold spaces: utime and stime
    // are the 12th and 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    for (int field = 0; field < 11; ++field)
        fields >> skipped;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
