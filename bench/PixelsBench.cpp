// From the instant a second is due to the frame that shows its number: the
// real program counts down under an X server while this process watches its
// window through the Damage extension. The program (built with the tick
// stamp) prints each tick's due second as its tick timer computed it, on
// the boot clock; each report of the X server having drawn into the window
// is stamped here, on arrival, on the same clock. A second's frame is the
// first report into the digits after its handler and the reports right
// behind it; its latency is the last one's arrival against the due second,
// so it covers the whole frame and the report's way back to us.
// Beside it, the same frames against seconds counted from the F1 press (as
// the Wine bench must, its program having no stamp): what that way adds.
//   kelvo_pixels_bench [count seconds]    (60 when not given)
// On Xvfb, and on the dummy Xorg when run as root.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameLatency.h"
#include "Percentile.h"
#include "TickStamp.h"
#include "TimerProcess.h"
#include "XTestKey.h"
#include "XorgDummy.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;
using Nanoseconds = std::chrono::nanoseconds;

constexpr int DefaultSeconds = 60;
// The window's start-up frames, before the watch begins.
constexpr auto Settle = 2s;
// More than the count itself, before a run is given up.
constexpr auto GiveUpAfter = 15s;
// Past the last tick, for its frame to come in.
constexpr auto PastTheEnd = 500ms;
// One refresh at 60 Hz, rounded up.
constexpr double GoalMs = 17;

struct TServerResult {
    std::string name;
    int ticks = 0;
    std::vector<double> handlerMs;
    TFrameLatencies stamped;
    TFrameLatencies fromPress;
};

double Ms(Nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The program's tick stamps; `shownFrom` is when its handler was done.
std::vector<TDueSecond> ReadStamps(const std::string& output)
{
    std::vector<TDueSecond> stamps;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        long long due = 0;
        long long handled = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (words >> tag >> due >> handled >> x >> y >> width >> height && tag == TickStamp::Tag)
            stamps.push_back({Nanoseconds(due), Nanoseconds(handled), QRect(x, y, width, height)});
    }
    return stamps;
}

TServerResult CountOn(const std::string& name, const std::string& display, int seconds)
{
    const std::string config = "[main]\r\ntime=" + std::to_string(seconds) + "\r\n";
    TTimerProcess timer(display, config, false, {}, {"KELVO_DISPLAY=null", std::string(TickStamp::Switch) + "=1"});
    if (!timer.WaitForWindow())
        throw std::runtime_error(name + ": no window\n" + timer.Output());
    std::this_thread::sleep_for(Settle);
    TDamageWatch watch(display, std::stoul(timer.Window()));
    TXdotool(display).Focus(timer.Window());
    const Nanoseconds pressed = PressKey(display, "F1");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds) + GiveUpAfter;
    // The count's ticks: one per second, and the end one second after zero.
    const std::size_t ticks = static_cast<std::size_t>(seconds) + 1;
    while (ReadStamps(timer.Output()).size() < ticks && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(200ms);
    std::this_thread::sleep_for(PastTheEnd);
    const std::vector<TDamage> damage = watch.Stop();
    const std::vector<TDueSecond> stamps = ReadStamps(timer.Output());
    timer.Keys("Escape");
    timer.WaitForExit(10s);
    if (stamps.size() < ticks)
        throw std::runtime_error(name + ": " + std::to_string(stamps.size()) + " ticks stamped, not " +
                                 std::to_string(ticks) + " (a build without KELVO_TICK_STAMP?)");

    TServerResult result;
    result.name = name;
    result.ticks = static_cast<int>(stamps.size());
    std::vector<TDueSecond> counted;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        result.handlerMs.push_back(Ms(stamps[k].shownFrom - stamps[k].due));
        const Nanoseconds due = pressed + std::chrono::seconds(k + 1);
        counted.push_back({due, due, stamps[k].digits});
    }
    result.stamped = FrameLatencies(stamps, damage);
    result.fromPress = FrameLatencies(counted, damage);
    return result;
}

void PrintRow(const char* what, const std::vector<double>& values)
{
    std::printf("  %-44s %8.2f %8.2f %8.2f %8.2f\n", what, Percentile(values, 0.5), Percentile(values, 0.99),
                Percentile(values, 1.0), Percentile(values, 0.0));
}

void Print(const TServerResult& r)
{
    std::printf("\n%s: %d ticks, %d without a frame of the digits before the next second\n", r.name.c_str(),
                r.ticks, r.stamped.missed);
    std::printf("  %-44s %8s %8s %8s %8s\n", "from the due second, ms", "median", "p99", "max", "min");
    PrintRow("to the handler's end (as the tick bench)", r.handlerMs);
    PrintRow("to the frame's first report", r.stamped.firstMs);
    PrintRow("to the frame's last report", r.stamped.lastMs);
    PrintRow("the same, seconds counted from the F1 press", r.fromPress.lastMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DefaultSeconds;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: kelvo_pixels_bench [count seconds]\n");
        return EXIT_FAILURE;
    }
    if (const std::string missing = TXvfb::MissingPrerequisite(); !missing.empty()) {
        std::fprintf(stderr, "pixels bench: %s\n", missing.c_str());
        return EXIT_FAILURE;
    }
    std::printf("from each second of a count to the frame of its digits (X Damage reports), count of %d s, "
                "1920x1080, no window manager\n",
                seconds);
    try {
        std::vector<TServerResult> results;
        {
            TXvfb server(1920, 1080);
            results.push_back(CountOn("xvfb", server.Name(), seconds));
            Print(results.back());
        }
        if (const std::string missing = TXorgDummy::MissingPrerequisite(); missing.empty()) {
            TXorgDummy server;
            results.push_back(CountOn("dummy", server.Name(), seconds));
            Print(results.back());
        } else {
            std::printf("\ndummy: skipped (%s)\n", missing.c_str());
        }
        std::string summary = "pixels:";
        bool met = true;
        int missed = 0;
        for (const TServerResult& r : results) {
            const double p99 = Percentile(r.stamped.lastMs, 0.99);
            met = met && p99 <= GoalMs && r.stamped.missed == 0;
            missed += r.stamped.missed;
            char part[96];
            std::snprintf(part, sizeof part, " %s median=%.2fms p99=%.2fms", r.name.c_str(),
                          Percentile(r.stamped.lastMs, 0.5), p99);
            summary += part;
        }
        std::printf("\n%s missed=%d goal(p99<=%.0fms)=%s\n", summary.c_str(), missed, GoalMs,
                    met ? "met" : "not-met");
        return missed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pixels bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
