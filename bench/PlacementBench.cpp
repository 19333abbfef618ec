// How the window follows a move to another screen, on a dummy Xorg with a
// laptop's screen and a projector under openbox: the time from the move to
// the frame covering the other screen, and the program's CPU in the 3 s
// after (a placement that answers its own moves spins there).
//   kelvo_placement_bench [rounds]    (10 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "Percentile.h"
#include "Processes.h"
#include "Projector.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "XorgDummy.h"

namespace {

using namespace std::chrono_literals;

constexpr int DefaultRounds = 10;
constexpr auto IdleSpell = 3s;
constexpr auto SettleLimit = 10s;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Polls the frame every millisecond: the settle time is what it measures.
std::optional<double> MillisecondsUntilCovering(const std::string& display, const std::string& window,
                                                const QRect& area)
{
    const auto start = std::chrono::steady_clock::now();
    while (FrameArea(display, window) != area) {
        if (std::chrono::steady_clock::now() - start > SettleLimit)
            return std::nullopt;
        std::this_thread::sleep_for(1ms);
    }
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

int Run(int rounds)
{
    TXorgDummy server;
    if (!server.AddProjector()) {
        std::fprintf(stderr, "the projector output did not come up\n");
        return EXIT_FAILURE;
    }
    TWindowManager windowManager(server.Name());
    TTimerProcess timer(server.Name(), std::nullopt, false, {}, {"KELVO_DISPLAY=null"});
    if (!timer.WaitForWindow() || !MillisecondsUntilCovering(server.Name(), timer.Window(), AreaOf(Laptop))) {
        std::fprintf(stderr, "the window did not come up on the laptop's screen\n%s", timer.Output().c_str());
        return EXIT_FAILURE;
    }
    // Past the start-up placement's own second.
    std::this_thread::sleep_for(IdleSpell);
    std::vector<double> settles;
    std::vector<double> cpuPercents;
    for (int round = 0; round < rounds; ++round) {
        const QRect target = AreaOf(round % 2 == 0 ? Projector : Laptop);
        RunCommand("DISPLAY=" + server.Name() + " xdotool windowmove " + timer.Window() + " " +
                   std::to_string(target.x() + 100) + " 100");
        const auto settled = MillisecondsUntilCovering(server.Name(), timer.Window(), target);
        if (!settled) {
            std::fprintf(stderr, "round %d: the window did not settle on the other screen\n", round + 1);
            return EXIT_FAILURE;
        }
        const double before = CpuSeconds(timer.Pid());
        std::this_thread::sleep_for(IdleSpell);
        const double used = CpuSeconds(timer.Pid()) - before;
        settles.push_back(*settled);
        cpuPercents.push_back(100.0 * used / std::chrono::duration<double>(IdleSpell).count());
        std::printf("round %2d: to %s, settled in %.0f ms, CPU over the next 3 s %.2f %%\n", round + 1,
                    round % 2 == 0 ? "the projector" : "the laptop", *settled, cpuPercents.back());
    }
    timer.Keys("Escape");
    timer.WaitForExit(10s);
    std::printf("placement: settle median=%.0fms max=%.0fms cpu3s median=%.2f%% max=%.2f%%\n",
                Percentile(settles, 0.5), Percentile(settles, 1.0), Percentile(cpuPercents, 0.5),
                Percentile(cpuPercents, 1.0));
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : DefaultRounds;
    if (const std::string missing = TXorgDummy::MissingPrerequisite() + TWindowManager::MissingPrerequisite();
        !missing.empty()) {
        std::fprintf(stderr, "kelvo_placement_bench: %s\n", missing.c_str());
        return EXIT_FAILURE;
    }
    try {
        return Run(rounds > 0 ? rounds : DefaultRounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvo_placement_bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
