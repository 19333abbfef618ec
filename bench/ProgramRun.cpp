#include "ProgramRun.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "FirstFrameStamp.h"
#include "ProcessCpu.h"
#include "Processes.h"
#include "ProgramFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto WindowTimeout = 20s;
constexpr auto ExitTimeout = 5s;
constexpr double KiBPerMiB = 1024;

// The stamp the program printed at its first frame, if it did yet.
std::optional<long long> FirstFrameNs(const fs::path& log)
{
    std::istringstream lines(FileBytes(log));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        long long ns = 0;
        if (words >> tag >> ns && tag == FirstFrameStamp::Tag)
            return ns;
    }
    return std::nullopt;
}

// Ends the program and collects its whole-life resource usage.
rusage StopAndCollect(pid_t pid)
{
    rusage usage{};
    int status = 0;
    kill(pid, SIGTERM);
    if (!PollUntil([&] { return wait4(pid, &status, WNOHANG, &usage) == pid; }, ExitTimeout)) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    return usage;
}

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

TRunCost RunProgram(const TBenchProgram& program, const std::string& display, std::chrono::milliseconds count)
{
    std::vector<std::string> files{program.executable};
    files.insert(files.end(), program.companions.begin(), program.companions.end());
    const TProgramFolder folder(files, program.config);
    const fs::path log = folder / "output.log";
    std::vector<std::string> argv{(folder / program.executable).string()};
    argv.insert(argv.end(), program.arguments.begin(), program.arguments.end());

    const auto exec = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(argv, {{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy",
                                    "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE=x11"},
                                   folder.Path().string(),
                                   log.string()});
    if (pid == 0)
        throw std::runtime_error("cannot start " + program.executable);

    // Only the log is watched until the first frame: a tool started every few
    // milliseconds would take CPU from the start being measured.
    std::optional<long long> firstFrame;
    PollUntil([&] { return (firstFrame = FirstFrameNs(log)).has_value(); }, WindowTimeout);
    const std::string xdotool = "DISPLAY=" + display + " xdotool ";
    std::string window;
    if (firstFrame)
        PollUntil(
            [&] {
                std::istringstream(
                    RunCommand(xdotool + "search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null")) >>
                    window;
                return !window.empty();
            },
            WindowTimeout);
    if (window.empty()) {
        StopAndCollect(pid);
        throw std::runtime_error(program.executable + " showed no window: " + FileBytes(log));
    }

    // No window manager maximizes it, so the bench does; the pointer inside
    // the window gives it the keyboard.
    RunCommand(xdotool + "windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 100% 100%");
    RunCommand(xdotool + "mousemove --window " + window + " 30 15 windowfocus --sync " + window + " key F1");
    const double cpuBeforeCount = CpuSecondsSoFar(pid);
    std::this_thread::sleep_for(count);
    const double cpuAfterCount = CpuSecondsSoFar(pid);
    const rusage usage = StopAndCollect(pid);

    TRunCost cost;
    cost.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    cost.countCpuSeconds = cpuAfterCount - cpuBeforeCount;
    cost.peakMiB = static_cast<double>(usage.ru_maxrss) / KiBPerMiB;
    cost.firstFrameMs =
        static_cast<double>(
            *firstFrame - std::chrono::duration_cast<std::chrono::nanoseconds>(exec.time_since_epoch()).count()) /
        1e6;
    return cost;
}
