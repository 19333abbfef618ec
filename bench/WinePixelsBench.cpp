// The Windows program under Wine on Xvfb, watched from outside through the X
// Damage extension, beside a bare Qt Widgets window built for Windows
// (kelvo-baseline.exe) to tell Wine's start-up cost from ours:
//   1. from starting `wine program.exe` to the program's first frame, with
//      the prefix's wineserver kept running (warm) and with it ended before
//      each start (cold),
//   2. from each second of a count to the frame that shows it. The Windows
//      build prints no stamps, so the seconds are counted from the instant
//      F1 was pressed: the key's way to the program is included (the Linux
//      pixels bench measures that way beside the program's own stamps).
//   kelvo_wine_pixels_bench PACKAGE_FOLDER BASELINE_EXE [count seconds] [rounds]    (60 and 10)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Files.h"
#include "FrameLatency.h"
#include "Percentile.h"
#include "Processes.h"
#include "WinePrefix.h"
#include "XTestKey.h"
#include "Xdotool.h"
#include "Xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Nanoseconds = std::chrono::nanoseconds;

constexpr int DefaultSeconds = 60;
constexpr int DefaultRounds = 10;
constexpr auto StartLimit = 60s;
// The window's start-up frames, before the count's watch begins.
constexpr auto Settle = 2s;
// Past the last tick, for its frame to come in.
constexpr auto PastTheEnd = 500ms;
constexpr double GoalMs = 17;

const std::string Timer = "kelvo-timer.exe";
const std::string Baseline = "kelvo-baseline.exe";

double Ms(Nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

class TWineRun {
public:
    TWineRun(const std::string& display, const TWinePrefix& prefix, const fs::path& folder, const std::string& exe)
        : xdotool_(display), exe_(exe)
    {
        std::vector<std::string> environment = prefix.Environment();
        environment.insert(environment.end(), {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
        pid_ = Spawn({"wine", (folder / exe).string()}, {environment, folder.string(), ""});
        if (pid_ == 0)
            throw std::runtime_error("cannot start wine");
    }
    ~TWineRun()
    {
        Stop(pid_, 10s);
        // Its windows gone, before the next start is watched.
        PollUntil([this] { return xdotool_.Windows(exe_).empty(); }, 10s);
    }
    TWineRun(const TWineRun&) = delete;
    TWineRun& operator=(const TWineRun&) = delete;

    std::vector<std::string> Windows() const { return xdotool_.Windows(exe_); }

private:
    TXdotool xdotool_;
    std::string exe_;
    pid_t pid_ = 0;
};

// The first report into any of the program's windows, from its start.
double MsToFirstFrame(const std::string& display, const TWinePrefix& prefix, const fs::path& folder,
                      const std::string& exe)
{
    TDamageWatch watch(display, 0);
    const Nanoseconds started = BootNow();
    TWineRun run(display, prefix, folder, exe);
    std::optional<Nanoseconds> first;
    PollUntil(
        [&] {
            const std::vector<std::string> windows = run.Windows();
            for (const TDamage& report : watch.Seen()) {
                for (const std::string& window : windows)
                    if (report.window == std::stoul(window)) {
                        first = report.at;
                        return true;
                    }
            }
            return false;
        },
        StartLimit);
    if (!first)
        throw std::runtime_error(exe + " showed no frame");
    return Ms(*first - started);
}

void StartUp(const std::string& display, const TWinePrefix& prefix, const fs::path& folder, int rounds)
{
    std::printf("\nto the first frame, from `wine %s` started, ms (%d rounds, the programs taking turns)\n",
                Timer.c_str(), rounds);
    std::printf("  %-34s %8s %8s %8s\n", "", "median", "min", "max");
    for (const bool cold : {false, true}) {
        std::vector<double> timer;
        std::vector<double> baseline;
        // Wine's server and its desktop process, kept between the warm starts.
        const pid_t server = cold ? 0 : Spawn({"wineserver", "-p"}, {prefix.Environment(), "", ""});
        for (int round = 0; round < rounds; ++round) {
            for (auto [exe, times] : {std::pair{Timer, &timer}, std::pair{Baseline, &baseline}}) {
                if (cold)
                    prefix.EndEverything();
                times->push_back(MsToFirstFrame(display, prefix, folder, exe));
            }
        }
        prefix.EndEverything();
        if (server != 0)
            WaitForExit(server, 10s);
        const char* how = cold ? "cold" : "warm";
        for (auto [label, times] : {std::pair{"kelvo-timer.exe", &timer}, std::pair{"bare Qt Widgets", &baseline}})
            std::printf("  %-5s %-28s %8.0f %8.0f %8.0f\n", how, label, Percentile(*times, 0.5),
                        Percentile(*times, 0.0), Percentile(*times, 1.0));
        std::printf("startup-%s: timer=%.0fms bare-qt=%.0fms\n", how, Percentile(timer, 0.5),
                    Percentile(baseline, 0.5));
    }
}

TFrameLatencies Count(const std::string& display, const TWinePrefix& prefix, const fs::path& folder, int seconds)
{
    TWineRun run(display, prefix, folder, Timer);
    TXdotool xdotool(display);
    const std::string window = xdotool.WaitForWindow(Timer, StartLimit);
    if (window.empty())
        throw std::runtime_error("no window of " + Timer);
    std::this_thread::sleep_for(Settle);
    TDamageWatch watch(display, std::stoul(window));
    xdotool.Focus(window);
    const Nanoseconds pressed = PressKey(display, "F1");
    // The count's ticks: one per second, and the end one second after zero.
    std::vector<TDueSecond> due;
    for (int k = 1; k <= seconds + 1; ++k)
        due.push_back({pressed + std::chrono::seconds(k), pressed + std::chrono::seconds(k), QRect()});
    std::this_thread::sleep_for(std::chrono::seconds(seconds + 1) + PastTheEnd);
    return FrameLatencies(due, watch.Stop());
}

void PrintRow(const char* what, const std::vector<double>& values)
{
    std::printf("  %-34s %8.2f %8.2f %8.2f %8.2f\n", what, Percentile(values, 0.5), Percentile(values, 0.99),
                Percentile(values, 1.0), Percentile(values, 0.0));
}

int Run(const fs::path& package, const fs::path& baseline, int seconds, int rounds)
{
    TXvfb server(1920, 1080);
    TTempFolder folder;
    const fs::path program = folder / "program";
    fs::copy(package, program, fs::copy_options::recursive);
    // The bare window uses the program's Qt DLLs.
    fs::copy_file(baseline, program / Baseline);
    std::ofstream(program / "config.ini", std::ios::binary | std::ios::trunc)
        << "[main]\r\ntime=" << seconds << "\r\n";
    const TWinePrefix& prefix = TWinePrefix::Shared(server.Name());
    std::string version = RunCommand("wine --version");
    version.erase(version.find_last_not_of('\n') + 1);
    std::printf("%s, Xvfb 1920x1080, no window manager\n", version.c_str());
    // A first start of each, not counted: the prefix takes in the fonts.
    MsToFirstFrame(server.Name(), prefix, program, Timer);
    MsToFirstFrame(server.Name(), prefix, program, Baseline);
    StartUp(server.Name(), prefix, program, rounds);

    const TFrameLatencies count = Count(server.Name(), prefix, program, seconds);
    prefix.EndEverything();
    std::printf("\ncount of %d s: %d seconds without a frame before the next one\n", seconds, count.missed);
    std::printf("  %-34s %8s %8s %8s %8s\n", "from the second (F1 + n s), ms", "median", "p99", "max", "min");
    PrintRow("to the frame's first report", count.firstMs);
    PrintRow("to the frame's last report", count.lastMs);
    const double p99 = Percentile(count.lastMs, 0.99);
    std::printf("wine-pixels: median=%.2fms p99=%.2fms missed=%d goal(p99<=%.0fms)=%s\n",
                Percentile(count.lastMs, 0.5), p99, count.missed, GoalMs,
                p99 <= GoalMs && count.missed == 0 ? "met" : "not-met");
    return count.missed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: kelvo_wine_pixels_bench PACKAGE_FOLDER BASELINE_EXE [count seconds] [rounds]\n");
        return EXIT_FAILURE;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : DefaultSeconds;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : DefaultRounds;
    if (const std::string missing = TXvfb::MissingPrerequisite() + TWinePrefix::MissingPrerequisite();
        !missing.empty() || seconds <= 0 || rounds <= 0) {
        std::fprintf(stderr, "wine pixels bench: %s\n", missing.empty() ? "bad arguments" : missing.c_str());
        return EXIT_FAILURE;
    }
    try {
        return Run(argv[1], argv[2], seconds, rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wine pixels bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
