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
// Each round counts twice, as designed and with "更多设置" on (warning
// stages with texts and cues, overtime past the end), the same duration,
// and takes the program's CPU per counted second; the rounds' spread is
// the noise the two are judged against.
//   kelvo_pixels_bench [count seconds] [rounds]    (60 and 2 when not given)
// On Xvfb, and on the dummy Xorg when run as root.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameLatency.h"
#include "Percentile.h"
#include "ProcessCpu.h"
#include "TickStamp.h"
#include "TimerProcess.h"
#include "XTestKey.h"
#include "XorgDummy.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;
using Nanoseconds = std::chrono::nanoseconds;

constexpr int DefaultSeconds = 60;
constexpr int DefaultRounds = 2;
// The stages below need this many seconds to be apart.
constexpr int FewestSeconds = 12;
// How long overtime counts on past the end.
constexpr int OvertimeSeconds = 10;
// The window's start-up frames, before the watch begins.
constexpr auto Settle = 2s;
// More than the count itself, before a run is given up.
constexpr auto GiveUpAfter = 15s;
// Past the last tick, for its frame to come in.
constexpr auto PastTheEnd = 500ms;
// One refresh at 60 Hz, rounded up.
constexpr double GoalMs = 17;

// A count the bench runs: its config.ini and how many ticks it has.
struct TCountKind {
    std::string name;
    std::string config;
    std::size_t ticks = 0;
};

// The designed count: one tick a second and the end one second after zero.
TCountKind DesignedCount(int seconds)
{
    return {"designed", "[main]\r\ntime=" + std::to_string(seconds) + "\r\n",
            static_cast<std::size_t>(seconds) + 1};
}

// The same count with every choice of "更多设置" that works on each tick:
// four stages, each with its colour, text and cue (the last one without),
// and overtime past the end.
TCountKind CountWithMoreSettings(int seconds)
{
    const std::string stages =
        std::to_string(seconds * 3 / 4) + ",#00c000,1,还剩" + std::to_string(seconds * 3 / 4) + "秒;" +
        std::to_string(seconds / 2) + ",#ff8000,2,还剩一半;" + std::to_string(seconds / 4) + ",#ff0000,3,最后" +
        std::to_string(seconds / 4) + "秒;" + std::to_string(seconds / 12) + ",#ff00ff,0,马上结束";
    return {"more", DesignedCount(seconds).config + "[more]\r\novertime=1\r\nstages=" + stages + "\r\n",
            static_cast<std::size_t>(seconds + OvertimeSeconds) + 1};
}

struct TCountResult {
    std::string server;
    std::string kind;
    int ticks = 0;
    std::vector<double> handlerMs;
    TFrameLatencies stamped;
    TFrameLatencies fromPress;
    // The program's CPU from the F1 press to its last tick, per tick.
    double cpuMsPerSecond = 0;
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

TCountResult CountOn(const std::string& name, const std::string& display, const TCountKind& kind)
{
    TTimerProcess timer(display, kind.config, false, {},
                        {"KELVO_DISPLAY=null", std::string(TickStamp::Switch) + "=1"});
    if (!timer.WaitForWindow())
        throw std::runtime_error(name + ": no window\n" + timer.Output());
    std::this_thread::sleep_for(Settle);
    TDamageWatch watch(display, std::stoul(timer.Window()));
    TXdotool(display).Focus(timer.Window());
    const Nanoseconds pressed = PressKey(display, "F1");
    const double cpuAtPress = CpuSecondsSoFar(timer.Pid());
    const std::size_t ticks = kind.ticks;
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<long>(ticks)) + GiveUpAfter;
    while (ReadStamps(timer.Output()).size() < ticks && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(200ms);
    std::this_thread::sleep_for(PastTheEnd);
    const double cpuAtEnd = CpuSecondsSoFar(timer.Pid());
    const std::vector<TDamage> damage = watch.Stop();
    const std::vector<TDueSecond> stamps = ReadStamps(timer.Output());
    timer.Keys("Escape");
    timer.WaitForExit(10s);
    if (stamps.size() < ticks)
        throw std::runtime_error(name + " " + kind.name + ": " + std::to_string(stamps.size()) +
                                 " ticks stamped, not " + std::to_string(ticks) +
                                 " (a build without KELVO_TICK_STAMP?)");

    TCountResult result;
    result.server = name;
    result.kind = kind.name;
    // Overtime ticks on until the program ends: only the ones waited for count.
    result.ticks = static_cast<int>(ticks);
    result.cpuMsPerSecond = (cpuAtEnd - cpuAtPress) * 1000 / static_cast<double>(ticks);
    std::vector<TDueSecond> counted;
    for (std::size_t k = 0; k < ticks; ++k) {
        result.handlerMs.push_back(Ms(stamps[k].shownFrom - stamps[k].due));
        const Nanoseconds due = pressed + std::chrono::seconds(k + 1);
        counted.push_back({due, due, stamps[k].digits});
    }
    const std::vector<TDueSecond> waitedFor(stamps.begin(), stamps.begin() + static_cast<long>(ticks));
    result.stamped = FrameLatencies(waitedFor, damage);
    result.fromPress = FrameLatencies(counted, damage);
    return result;
}

void PrintRow(const char* what, const std::vector<double>& values)
{
    std::printf("  %-44s %8.2f %8.2f %8.2f %8.2f\n", what, Percentile(values, 0.5), Percentile(values, 0.99),
                Percentile(values, 1.0), Percentile(values, 0.0));
}

void Print(const TCountResult& r, int round)
{
    std::printf("\n%s, round %d, %s: %d ticks, %d without a frame of the digits before the next second, "
                "CPU %.2f ms per counted second\n",
                r.server.c_str(), round, r.kind.c_str(), r.ticks, r.stamped.missed, r.cpuMsPerSecond);
    std::printf("  %-44s %8s %8s %8s %8s\n", "from the due second, ms", "median", "p99", "max", "min");
    PrintRow("to the handler's end (as the tick bench)", r.handlerMs);
    PrintRow("to the frame's first report", r.stamped.firstMs);
    PrintRow("to the frame's last report", r.stamped.lastMs);
    PrintRow("the same, seconds counted from the F1 press", r.fromPress.lastMs);
    std::fflush(stdout);
}

// One figure of a count, as each round gave it.
struct TFigure {
    const char* name;
    const char* summaryName;
    std::function<double(const TCountResult&)> of;
};

const TFigure Figures[] = {
    {"tick: to the handler's end, median ms", nullptr,
     [](const TCountResult& r) { return Percentile(r.handlerMs, 0.5); }},
    {"tick: to the handler's end, p99 ms", "tick-p99",
     [](const TCountResult& r) { return Percentile(r.handlerMs, 0.99); }},
    {"frame: to its last report, median ms", nullptr,
     [](const TCountResult& r) { return Percentile(r.stamped.lastMs, 0.5); }},
    {"frame: to its last report, p99 ms", "frame-p99",
     [](const TCountResult& r) { return Percentile(r.stamped.lastMs, 0.99); }},
    {"CPU per counted second, ms", "cpu", [](const TCountResult& r) { return r.cpuMsPerSecond; }},
};

struct TSpread {
    double median = 0;
    double lowest = 0;
    double highest = 0;
};

TSpread SpreadOf(const std::vector<TCountResult>& runs, const std::string& kind, const TFigure& figure)
{
    std::vector<double> values;
    for (const TCountResult& r : runs)
        if (r.kind == kind)
            values.push_back(figure.of(r));
    return {Percentile(values, 0.5), Percentile(values, 0.0), Percentile(values, 1.0)};
}

// The two counts side by side, figure by figure: the median of the rounds,
// their range, and whether the settings made a figure worse by more than
// the rounds differ among themselves. Adds each summary figure to `summary`
// and returns how many came out worse than the noise.
int Compare(const std::vector<TCountResult>& runs, int rounds, std::string& summary)
{
    const std::string server = runs.front().server;
    std::printf("\n%s: as designed against \"更多设置\" on, %d rounds each; the median of the rounds "
                "[lowest, highest]; noise: the wider of the two ranges\n",
                server.c_str(), rounds);
    std::printf("  %-38s %22s %22s %8s %8s\n", "figure", "designed", "more", "more-des", "noise");
    int worse = 0;
    summary += " " + server;
    for (const TFigure& figure : Figures) {
        const TSpread designed = SpreadOf(runs, "designed", figure);
        const TSpread more = SpreadOf(runs, "more", figure);
        const double noise = std::max(designed.highest - designed.lowest, more.highest - more.lowest);
        const double change = more.median - designed.median;
        const bool beyond = change > noise;
        worse += beyond ? 1 : 0;
        std::printf("  %-38s %7.2f [%5.2f, %5.2f] %7.2f [%5.2f, %5.2f] %8.2f %8.2f%s\n", figure.name,
                    designed.median, designed.lowest, designed.highest, more.median, more.lowest, more.highest,
                    change, noise, beyond ? "  worse beyond the noise" : "");
        if (figure.summaryName) {
            char part[96];
            std::snprintf(part, sizeof part, " %s=%.2f/%.2f±%.2f", figure.summaryName, designed.median,
                          more.median, noise);
            summary += part;
        }
    }
    std::fflush(stdout);
    return worse;
}

// Every tick of every designed round, as one run.
TCountResult Pooled(const std::vector<TCountResult>& runs)
{
    TCountResult pooled;
    for (const TCountResult& r : runs) {
        if (r.kind != "designed")
            continue;
        pooled.stamped.lastMs.insert(pooled.stamped.lastMs.end(), r.stamped.lastMs.begin(),
                                     r.stamped.lastMs.end());
        pooled.stamped.missed += r.stamped.missed;
    }
    return pooled;
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DefaultSeconds;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    if (seconds < FewestSeconds || rounds <= 0) {
        std::fprintf(stderr, "usage: kelvo_pixels_bench [count seconds, %d or more] [rounds]\n", FewestSeconds);
        return EXIT_FAILURE;
    }
    if (const std::string missing = TXvfb::MissingPrerequisite(); !missing.empty()) {
        std::fprintf(stderr, "pixels bench: %s\n", missing.c_str());
        return EXIT_FAILURE;
    }
    const TCountKind kinds[] = {DesignedCount(seconds), CountWithMoreSettings(seconds)};
    // The config.ini of the second, its lines apart by blanks.
    std::string more = kinds[1].config;
    for (std::size_t end; (end = more.find("\r\n")) != std::string::npos;)
        more.replace(end, 2, " ");
    std::printf("from each second of a count to the frame of its digits (X Damage reports), count of %d s, "
                "1920x1080, no window manager; %d rounds, each as designed and with \"更多设置\" on:\n"
                "  %s\n",
                seconds, rounds, more.c_str());
    try {
        std::vector<TCountResult> pooled;
        std::string modes = "modes:";
        int worse = 0;
        int missed = 0;
        const auto countOn = [&](const std::string& name, const std::string& display) {
            std::vector<TCountResult> runs;
            for (int round = 1; round <= rounds; ++round) {
                // Each kind goes first every other round, so neither always
                // finds the server fresh.
                for (int k = 0; k < 2; ++k) {
                    runs.push_back(CountOn(name, display, kinds[(round + k + 1) % 2]));
                    missed += runs.back().stamped.missed;
                    Print(runs.back(), round);
                }
            }
            worse += Compare(runs, rounds, modes);
            pooled.push_back(Pooled(runs));
            pooled.back().server = name;
        };
        {
            TXvfb server(1920, 1080);
            countOn("xvfb", server.Name());
        }
        if (const std::string missing = TXorgDummy::MissingPrerequisite(); missing.empty()) {
            TXorgDummy server;
            countOn("dummy", server.Name());
        } else {
            std::printf("\ndummy: skipped (%s)\n", missing.c_str());
        }
        std::string summary = "pixels:";
        bool met = missed == 0;
        for (const TCountResult& r : pooled) {
            const double p99 = Percentile(r.stamped.lastMs, 0.99);
            met = met && p99 <= GoalMs;
            char part[96];
            std::snprintf(part, sizeof part, " %s median=%.2fms p99=%.2fms", r.server.c_str(),
                          Percentile(r.stamped.lastMs, 0.5), p99);
            summary += part;
        }
        std::printf("\n%s missed=%d goal(p99<=%.0fms)=%s\n", summary.c_str(), missed, GoalMs,
                    met ? "met" : "not-met");
        std::printf("%s worse-beyond-noise=%d\n", modes.c_str(), worse);
        return missed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pixels bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
