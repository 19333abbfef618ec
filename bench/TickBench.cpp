// Tick accuracy of the real window: TForm1 with its own tmr1 on the offscreen
// platform counts down from config.ini, and every tick is timed against the
// second its number is due, beside Qt's precise timer on its own and the
// machine's floor. Then a 60 s count whose window stalls for 3 s in the
// middle: the end against start + 61 s, for the window and for the rule of
// one step per timer event on a precise Qt timer.
//   kelvo_tick_bench [seconds]    (120 when not given)
// Run it from the program's folder, so the cues sound as in the program.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchWindow.h"
#include "TickRecorder.h"
#include "TickReport.h"
#include "countdown/Countdown.h"
#include "tick/TickTimer.h"
#include "ui/window/Unit1.h"

namespace {

namespace fs = std::filesystem;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int DefaultSeconds = 120;
// Time for the window to show and paint before the count starts.
constexpr int SettleMilliseconds = 500;
// How much longer than the count itself a run may take before it is given up.
constexpr int GiveUpAfterMilliseconds = 10000;
constexpr int FloorWakeUps = 40;
constexpr std::chrono::milliseconds FloorPeriod{250};
constexpr int StallCountSeconds = 60;
constexpr int StallAfterMilliseconds = 30500;
constexpr std::chrono::milliseconds Stall{3000};

struct TCountRun {
    TTickReport report;
    // How long pressing start took: the start instant is known to this much.
    double startMs = 0;
};

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename T>
T& Child(QWidget& form, const char* name)
{
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        std::fprintf(stderr, "tick bench: the window has no %s\n", name);
        std::exit(EXIT_FAILURE);
    }
    return *child;
}

// The window's thread stands still for a while, as on a slow disk's fsync.
void StallAfter(int milliseconds, QEventLoop& loop)
{
    QTimer::singleShot(milliseconds, &loop, [] { std::this_thread::sleep_for(Stall); });
}

TCountRun CountOnce(const std::string& configPath, int seconds, bool stall)
{
    TBenchWindow window(configPath);
    TForm1& form = window.Form();
    Wait(SettleMilliseconds);

    const QString endText = QString::fromUtf8(CountdownTexts::EndMarker);
    QEventLoop count;
    TTickRecorder recorder(Child<TTickTimer>(form, "tmr1"), Child<QLabel>(form, "lbl1"), endText,
                           [&count] { count.quit(); });
    QTimer::singleShot(seconds * 1000 + GiveUpAfterMilliseconds, &count, &QEventLoop::quit);
    if (stall)
        StallAfter(StallAfterMilliseconds, count);

    const TBenchClock::time_point pressed = TBenchClock::now();
    Child<QAction>(form, "N3").trigger();
    const double startMs = Milliseconds(TBenchClock::now() - pressed).count();
    count.exec();
    return {AnalyseTicks(recorder.Ticks(), pressed, seconds, endText), startMs};
}

// The rule before the count kept true time: one step per event of a
// periodic precise Qt timer, the old tmr1.
std::vector<TTick> OneStepPerEvent(int seconds, bool stall, TBenchClock::time_point& started)
{
    QEventLoop count;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1000);
    std::vector<TTick> ticks;
    int remaining = seconds;
    QObject::connect(&tick, &QTimer::timeout, &count, [&] {
        const QString shown = QString::number(remaining);
        ticks.push_back({TBenchClock::now(), remaining == 0 ? QStringLiteral("end") : shown});
        if (remaining-- == 0)
            count.quit();
    });
    QTimer::singleShot(seconds * 1000 + GiveUpAfterMilliseconds, &count, &QEventLoop::quit);
    if (stall)
        StallAfter(StallAfterMilliseconds, count);
    started = TBenchClock::now();
    tick.start();
    count.exec();
    return ticks;
}

// What the machine itself allows: the lateness of a thread that sleeps to
// absolute deadlines on the same clock, with no event loop in between.
TLateness MachineFloor()
{
    std::vector<double> lateness;
    const TBenchClock::time_point start = TBenchClock::now();
    for (int k = 1; k <= FloorWakeUps; ++k) {
        const TBenchClock::time_point deadline = start + k * FloorPeriod;
        std::this_thread::sleep_until(deadline);
        lateness.push_back(Milliseconds(TBenchClock::now() - deadline).count());
    }
    return SummariseLateness(lateness);
}

void PrintRow(const char* name, const TTickReport& r, double startMs)
{
    const TLateness& l = r.lateness;
    std::printf("%-12s %6d %9.3f %9.3f %9.3f %9.3f %10.3f %8d %8d %8.3f\n", name, r.ticks, l.median, l.p99, l.max,
                l.earliest, r.endError, r.skipped, r.doubled, startMs);
    std::fflush(stdout);
}

TTickReport QtPrecise(int seconds, bool stall)
{
    TBenchClock::time_point started;
    const std::vector<TTick> ticks = OneStepPerEvent(seconds, stall, started);
    return AnalyseTicks(ticks, started, seconds, QStringLiteral("end"));
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DefaultSeconds;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: kelvo_tick_bench [seconds]\n");
        return EXIT_FAILURE;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QApplication app(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "kelvo-tick-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path config = folder / "config.ini";
    std::ofstream(config, std::ios::binary) << "[main]\r\ntime=" << seconds << "\r\n";

    std::printf("tick accuracy: real TForm1 and tmr1, offscreen platform, count of %d s, SDL_AUDIODRIVER=%s\n",
                seconds,
                qEnvironmentVariable("SDL_AUDIODRIVER", QStringLiteral("(default)")).toUtf8().constData());
    std::printf("lateness of each tick against the second its number is due, |ms|; end = the last tick against "
                "start + %d s\n",
                seconds + 1);
    std::printf("%-12s %6s %9s %9s %9s %9s %10s %8s %8s %8s\n", "timer", "ticks", "median", "p99", "max",
                "earliest", "end", "skipped", "doubled", "start±");
    std::fflush(stdout);
    const TCountRun window = CountOnce(config.string(), seconds, false);
    PrintRow("tmr1", window.report, window.startMs);
    PrintRow("qt-precise", QtPrecise(seconds, false), 0);
    const TLateness floor = MachineFloor();
    std::printf("%-12s %6d %9.3f %9.3f %9.3f   (%d sleeps to absolute deadlines, %lld ms apart)\n", "floor",
                FloorWakeUps, floor.median, floor.p99, floor.max, FloorWakeUps,
                static_cast<long long>(FloorPeriod.count()));

    std::ofstream(config, std::ios::binary) << "[main]\r\ntime=" << StallCountSeconds << "\r\n";
    std::printf("\ncount of %d s, the window's thread stalled for %lld ms at %d ms; end against start + %d s\n",
                StallCountSeconds, static_cast<long long>(Stall.count()), StallAfterMilliseconds,
                StallCountSeconds + 1);
    const TTickReport before = QtPrecise(StallCountSeconds, true);
    PrintRow("before", before, 0);
    const TCountRun after = CountOnce(config.string(), StallCountSeconds, true);
    PrintRow("after", after.report, after.startMs);
    fs::remove_all(folder);

    const TTickReport& r = window.report;
    std::printf("stall: end before=%.2fms after=%.2fms\n", before.endError, after.report.endError);
    std::printf("tick: median=%.2fms p99=%.2fms end=%.2fms skipped=%d doubled=%d\n", r.lateness.median,
                r.lateness.p99, after.report.endError, r.skipped, r.doubled);
    return r.skipped == 0 && r.doubled == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
