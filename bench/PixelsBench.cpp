// From the instant a second is due to the frame that shows its number: the
// real program counts down under an X server while this process watches its
// window through the Damage extension. The program (built with the tick
// stamp) prints each tick's due second as its tick timer computed it, on
// the boot clock; each report of the X server having drawn into the window
// is stamped here, on arrival, on the same clock. A second's frame is the
// first report into the digits after its handler and the reports right
// behind it, up to a pause; its latency
// is the last report's arrival against the due second, so it covers the
// whole frame and the report's way back to us.
//   kelvo_pixels_bench [count seconds]    (60 when not given)
// On Xvfb, and on the dummy Xorg when run as root.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DamageWatch.h"
#include "Percentile.h"
#include "TickStamp.h"
#include "TimerProcess.h"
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
// Reports closer together than this belong to one frame.
constexpr Nanoseconds FrameGap = 4ms;
// One refresh at 60 Hz, rounded up.
constexpr double GoalMs = 17;

struct TTickStamp {
    Nanoseconds due;
    Nanoseconds handled;
    QRect digits;
};

struct TServerResult {
    std::string name;
    int ticks = 0;
    int framesMissed = 0;
    std::vector<double> handlerMs;
    std::vector<double> firstReportMs;
    std::vector<double> frameMs;
};

double Ms(Nanoseconds duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::vector<TTickStamp> ReadStamps(const std::string& output)
{
    std::vector<TTickStamp> stamps;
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

// Pairs each tick with the frame that followed its handler into the digits.
TServerResult Analyse(const std::string& name, const std::vector<TTickStamp>& stamps,
                      const std::vector<TDamage>& damage)
{
    TServerResult result;
    result.name = name;
    result.ticks = static_cast<int>(stamps.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        const TTickStamp& tick = stamps[k];
        const Nanoseconds until = k + 1 < stamps.size() ? stamps[k + 1].due : Nanoseconds::max();
        result.handlerMs.push_back(Ms(tick.handled - tick.due));
        while (next < damage.size() && (damage[next].at < tick.handled || !damage[next].area.intersects(tick.digits)))
            ++next;
        if (next == damage.size() || damage[next].at >= until) {
            ++result.framesMissed;
            continue;
        }
        const Nanoseconds first = damage[next].at;
        Nanoseconds last = first;
        // The rest of the flush (the line under the digits, say) is the same frame.
        for (; next < damage.size() && damage[next].at - last < FrameGap && damage[next].at < until; ++next)
            last = damage[next].at;
        result.firstReportMs.push_back(Ms(first - tick.due));
        result.frameMs.push_back(Ms(last - tick.due));
    }
    return result;
}

TServerResult CountOn(const std::string& name, const std::string& display, int seconds)
{
    const std::string config = "[main]\r\ntime=" + std::to_string(seconds) + "\r\n";
    TTimerProcess timer(display, config, false, {},
                        {"KELVO_DISPLAY=null", std::string(TickStamp::Switch) + "=1"});
    if (!timer.WaitForWindow())
        throw std::runtime_error(name + ": no window\n" + timer.Output());
    std::this_thread::sleep_for(Settle);
    TDamageWatch watch(display, std::stoul(timer.Window()));
    timer.Keys("F1");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds) + GiveUpAfter;
    // The count's ticks: one per second, and the end one second after zero.
    const std::size_t ticks = static_cast<std::size_t>(seconds) + 1;
    while (ReadStamps(timer.Output()).size() < ticks && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(200ms);
    std::this_thread::sleep_for(PastTheEnd);
    const std::vector<TDamage> damage = watch.Stop();
    const std::vector<TTickStamp> stamps = ReadStamps(timer.Output());
    timer.Keys("Escape");
    timer.WaitForExit(10s);
    if (stamps.size() < ticks)
        throw std::runtime_error(name + ": " + std::to_string(stamps.size()) + " ticks stamped, not " +
                                 std::to_string(ticks) + " (a build without KELVO_TICK_STAMP?)");
    return Analyse(name, stamps, damage);
}

void PrintRow(const char* what, const std::vector<double>& values)
{
    std::printf("  %-34s %8.2f %8.2f %8.2f %8.2f\n", what, Percentile(values, 0.5), Percentile(values, 0.99),
                Percentile(values, 1.0), Percentile(values, 0.0));
}

void Print(const TServerResult& r)
{
    std::printf("\n%s: %d ticks, %d without a frame of the digits before the next second\n", r.name.c_str(),
                r.ticks, r.framesMissed);
    std::printf("  %-34s %8s %8s %8s %8s\n", "from the due second, ms", "median", "p99", "max", "min");
    PrintRow("to the handler's end (tick bench)", r.handlerMs);
    PrintRow("to the frame's first report", r.firstReportMs);
    PrintRow("to the frame's last report", r.frameMs);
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
    std::printf("pixels: the count's seconds, due instant to the frame of the digits (X Damage reports), "
                "count of %d s, 1920x1080, no window manager\n",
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
            const double p99 = Percentile(r.frameMs, 0.99);
            met = met && p99 <= GoalMs && r.framesMissed == 0;
            missed += r.framesMissed;
            char part[96];
            std::snprintf(part, sizeof part, " %s median=%.2fms p99=%.2fms", r.name.c_str(),
                          Percentile(r.frameMs, 0.5), p99);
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
