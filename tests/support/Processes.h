#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

// Running other programs from tests: X servers, the timer, xdotool, xrandr.

// Runs a shell command and returns what it printed on standard output.
std::string RunCommand(const std::string& command);

bool OnPath(const std::string& program);
// "PROGRAM is not installed (PACKAGE)" when it is not on PATH, else empty.
std::string MissingProgram(const std::string& program, const std::string& package);

struct TSpawnOptions {
    // NAME=value entries added to (or replacing) this process's environment.
    std::vector<std::string> environment;
    std::string workingFolder;
    // Where standard output and error go; /dev/null when empty.
    std::string outputFile;
};

// Starts argv[0] (searched on PATH); returns its pid, or 0.
pid_t Spawn(const std::vector<std::string>& argv, const TSpawnOptions& options = {});

// The exit status (as waitpid reports it) once the process ended within
// the timeout, else nothing.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout);

// SIGTERM, then SIGKILL when it is still there after the timeout.
void Stop(pid_t pid, std::chrono::milliseconds timeout);

// Polls until the condition holds or the timeout passes.
template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
