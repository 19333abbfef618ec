#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// The test driver (or the command that runs it, e.g. wine) in a process
// group of its own, as the timer run from a terminal would be; we hold its
// standard input and read its report.
class TDriverProcess {
public:
    explicit TDriverProcess(const std::vector<std::string>& argv);
    ~TDriverProcess();
    TDriverProcess(const TDriverProcess&) = delete;
    TDriverProcess& operator=(const TDriverProcess&) = delete;

    // The first line it writes, without its line end, or "" when none comes
    // in time.
    std::string Report();

    // Kills the whole process group at once, as SIGKILL to a job does.
    void KillGroup();
    // Kills the driver's process alone, as Windows' Task Manager does.
    void KillProcess();

    // Waits for it to end by itself; its exit status, or -1.
    int Wait();

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
};
