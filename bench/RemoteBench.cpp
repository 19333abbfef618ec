// What viewers and attackers cost the count: the real TForm1 on the
// offscreen platform counts down from config.ini with its remote server on
// loopback, while the viewers, or an attacker, live in a process of their
// own (so that their work is not counted against the timer).
//   kelvo_remote_bench viewers [seconds] [rounds] [viewer counts...]   (25 2 0 50 500)
//     the counts alternate, round after round: tick lateness, the timer
//     process's CPU during the count, and how late each tick's digits
//     reached the last of the viewers;
//   kelvo_remote_bench attacks [seconds] [viewers]                     (25 50)
//     one count with no attack, then one with each attack running: tick
//     lateness, the growth of the timer's resident set, and the pushes.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>

#include "BenchWindow.h"
#include "Files.h"
#include "LiveViewers.h"
#include "Percentile.h"
#include "ProcessAudit.h"
#include "RemoteAttacks.h"
#include "TickRecorder.h"
#include "TickReport.h"
#include "countdown/Countdown.h"
#include "tick/TickTimer.h"
#include "ui/remote/RemoteLink.h"
#include "ui/window/Unit1.h"

namespace {

constexpr int DefaultSeconds = 25;
constexpr int DefaultRounds = 2;
// The run with 0 viewers is the baseline for the others.
const std::vector<int> DefaultViewerCounts = {0, 50, 500};
constexpr int DefaultAttackViewers = 50;
constexpr int SettleMilliseconds = 500;
// The limit for a helper's next line and for its exit, and the slack a count gets beyond its own
// length.
constexpr int GiveUpAfterMilliseconds = 30000;
// The goal for the last viewer, from the tick to its digits.
constexpr double PushGoalMs = 50;
// The program starts itself again with these switches to become a helper; main looks for them
// first.
const char* const ViewerSwitch = "--viewers";
const char* const AttackSwitch = "--attack";
const char* const Key = "0123456789abcdef0123456789abcdef";

// User and system time of this process with all its threads. The helpers are child processes and
// are not included.
double CpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs an event loop instead of sleeping, so the window's events go on being handled meanwhile.
void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The next whole line the process prints, or empty when none comes in time.
QByteArray ReadLine(QProcess& process)
{
    // Waiting in an event loop keeps this process handling its own events while the helper gets
    // going.
    QEventLoop wait;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &wait, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &wait, &QEventLoop::quit);
    giveUp.start(GiveUpAfterMilliseconds);
    // A wake-up may bring just part of a line, so the conditions are tested again after each one.
    // An exit or the timeout ends the wait too.
    while (!process.canReadLine() && process.state() != QProcess::NotRunning && giveUp.isActive())
        wait.exec();
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

// One run's load: with 0 viewers no audience is started, and with no attack no attacker.
struct TSetup {
    int viewers = 0;
    // Index into RemoteAttacks().
    std::optional<std::size_t> attack;
};

struct TRun {
    TTickReport report;
    double cpuMs = 0;
    // The highest resident size during the count less the size just before it.
    long residentGrowthKiB = 0;
    // Tick handler's end to the last viewer's receipt, for the ticks that
    // reached every viewer; and to the first viewer's.
    std::vector<double> delivery;
    std::vector<double> firstDelivery;
    int viewersOpen = 0;
    // 0 when there was no attacker, -1 when it reported no rounds.
    int attackRounds = 0;
};

// What the viewers saw, once their stdin closed.
void ReadDeliveries(QProcess& audience, const std::vector<TTick>& ticks, int viewers, TRun& run)
{
    // The end of its stdin tells the audience to stop watching and print its totals, so this has
    // to come before the wait for its exit.
    audience.closeWriteChannel();
    audience.waitForFinished(GiveUpAfterMilliseconds);
    std::map<QString, TArrival> arrival;
    for (const QByteArray& line : audience.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The ready line was consumed at the start. What is left has two fields for the open
        // count, or four for a digits text, such as "9 1000 2000 50".
        if (fields.size() == 2 && fields[0] == "open")
            run.viewersOpen = fields[1].toInt();
        else if (fields.size() == 4)
            arrival[QString::fromUtf8(fields[0])] = {fields[1].toLongLong(), fields[2].toLongLong(),
                                                     fields[3].toInt()};
    }
    for (const TTick& tick : ticks) {
        const auto found = arrival.find(tick.shown);
        // With fewer arrivals than viewers, the last arrival is not that of the last viewer, so
        // the tick is left out rather than made to look fast.
        if (found == arrival.end() || found->second.viewers < viewers)
            continue;
        const auto entry = std::chrono::duration_cast<std::chrono::nanoseconds>(tick.entry.time_since_epoch());
        // Both times are nanoseconds of the same steady clock, though taken in two processes: an
        // arrival at 2012500000 for a tick at 2000000000 makes 12.5 ms.
        run.delivery.push_back(static_cast<double>(found->second.last - entry.count()) / 1e6);
        run.firstDelivery.push_back(static_cast<double>(found->second.first - entry.count()) / 1e6);
    }
    if (run.delivery.size() != ticks.size())
        std::fprintf(stderr, "remote bench: %zu of %zu ticks reached every viewer\n", run.delivery.size(),
                     ticks.size());
}

// Another run of this program, once it has said it is going.
void StartHelper(QProcess& helper, const QString& self, const QStringList& arguments, const char* going)
{
    // The helper's errors go straight to this program's stderr, which leaves its stdout for the
    // lines read here.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(self, arguments);
    // A timeout or an early exit gives an empty line, which fails this test as well.
    if (!ReadLine(helper).startsWith(going)) {
        std::fprintf(stderr, "remote bench: %s %s did not start\n", qPrintable(self),
                     qPrintable(arguments.join(QLatin1Char(' '))));
        std::exit(EXIT_FAILURE);
    }
}

// One whole run: writes the config, opens the window and its remote link, starts the helpers,
// counts down once and gathers the figures. Window, link and helpers are made anew for every run,
// so nothing in them carries over to the next.
TRun CountOnce(const std::string& configPath, int seconds, const TSetup& setup, const QString& self)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the window is given its path.
    std::ofstream(configPath, std::ios::binary | std::ios::trunc) << "[main]\r\ntime=" << seconds << "\r\n";
    TBenchWindow window(configPath);
    TForm1& form = window.Form();
    TRemoteLink link(form, Key);
    // Without a port the helpers would have nothing to connect to.
    if (link.Port() == 0)
        std::exit(EXIT_FAILURE);
    const QString port = QString::number(link.Port());

    QProcess audience;
    if (setup.viewers > 0)
        StartHelper(audience, self, {QString::fromLatin1(ViewerSwitch), port, QString::number(setup.viewers)},
                    "ready");
    QProcess attacker;
    if (setup.attack)
        StartHelper(attacker, self, {QString::fromLatin1(AttackSwitch), QString::number(*setup.attack), port},
                    "attacking");
    // Lets the work of the new connections die down before the figures are taken.
    Wait(SettleMilliseconds);

    // The two widgets are found by their object names, so a name changed in the form has to be
    // changed here too.
    auto* tmr1 = form.findChild<TTickTimer*>(QStringLiteral("tmr1"));
    auto* lbl1 = form.findChild<QLabel*>(QStringLiteral("lbl1"));
    const QString endText = QString::fromUtf8(CountdownTexts::EndMarker);
    QEventLoop count;
    TTickRecorder recorder(*tmr1, *lbl1, endText, [&count] { count.quit(); });
    // Ends the wait if the end text does not come: a count of 25 s is given up after 55 s.
    QTimer::singleShot(seconds * 1000 + GiveUpAfterMilliseconds, &count, &QEventLoop::quit);

    // Resetting the peak first keeps the memory used while starting up out of the growth measured
    // below.
    ResetPeakResident();
    const long residentBefore = StatusKiB("VmRSS");
    const double cpuBefore = CpuMilliseconds();
    const TBenchClock::time_point pressed = TBenchClock::now();
    // Triggers the form's own action, directly after the starting figures are read, so that little
    // besides the count falls between them.
    form.findChild<QAction*>(QStringLiteral("N3"))->trigger();
    count.exec();
    TRun run;
    // Read before the ticks are analysed, so that the analysis is not charged to the count.
    run.cpuMs = CpuMilliseconds() - cpuBefore;
    run.report = AnalyseTicks(recorder.Ticks(), pressed, seconds, endText);
    // VmHWM is the high-water mark, so memory taken and given back during the count still shows.
    run.residentGrowthKiB = StatusKiB("VmHWM") - residentBefore;

    Wait(SettleMilliseconds); // the last tick's pushes
    if (setup.attack) {
        // The attacker looks at its stdin between rounds, so it finishes the round it is in before
        // it prints its total.
        attacker.closeWriteChannel();
        const QByteArray rounds = ReadLine(attacker);
        run.attackRounds = rounds.startsWith("rounds ") ? rounds.mid(7).toInt() : -1;
        attacker.waitForFinished(GiveUpAfterMilliseconds);
    }
    // The viewers are let go last; their open count therefore tells how many stayed connected
    // through the count and any attack.
    if (setup.viewers > 0)
        ReadDeliveries(audience, recorder.Ticks(), setup.viewers, run);
    return run;
}

// Prints one row's part under TickColumns; the order and widths here must match that heading.
void PrintTicks(const TTickReport& r)
{
    std::printf(" %6d %8.3f %8.3f %8.3f %8.3f %7d %7d", r.ticks, r.lateness.median, r.lateness.p99, r.lateness.max,
                r.endError, r.skipped, r.doubled);
}

void PrintPushes(const std::vector<double>& delivery)
{
    // Percentile gives 0 for no values, which would read as instant delivery, so dashes are
    // printed instead.
    if (delivery.empty())
        std::printf(" %8s %8s %8s", "-", "-", "-");
    else
        std::printf(" %8.2f %8.2f %8.2f", Percentile(delivery, 0.5), Percentile(delivery, 0.99),
                    Percentile(delivery, 1.0));
}

// The leading blanks line the titles up with the field widths in PrintTicks and PrintPushes.
const char* const TickColumns = "  ticks   median      p99      max      end skipped doubled";
const char* const PushColumns = "  push50   push99  pushmax";

// Runs every viewer count once per round, printing a row for each run, then a summary per count
// over all rounds. Since the counts take turns, a slow change in the machine's load is spread over
// them instead of falling on one.
int CompareViewers(const std::string& config, int seconds, int rounds, const std::vector<int>& counts)
{
    std::printf("remote viewers: %d s counts, %d rounds, viewers alternating:", seconds, rounds);
    for (const int viewers : counts)
        std::printf(" %d", viewers);
    std::printf("\n%7s%s %8s %6s%s\n", "viewers", TickColumns, "cpu ms", "open", PushColumns);
    // Keyed by the number of viewers, so a number given twice pools its runs.
    std::map<int, std::vector<double>> medians, p99s, delivery, firstDelivery;
    bool clean = true;
    for (int round = 0; round < rounds; ++round) {
        for (const int viewers : counts) {
            const TRun run = CountOnce(config, seconds, {viewers, {}}, QCoreApplication::applicationFilePath());
            std::printf("%7d", viewers);
            PrintTicks(run.report);
            std::printf(" %8.1f %6d", run.cpuMs, run.viewersOpen);
            PrintPushes(run.delivery);
            std::printf("\n");
            std::fflush(stdout);
            medians[viewers].push_back(run.report.lateness.median);
            p99s[viewers].push_back(run.report.lateness.p99);
            delivery[viewers].insert(delivery[viewers].end(), run.delivery.begin(), run.delivery.end());
            firstDelivery[viewers].insert(firstDelivery[viewers].end(), run.firstDelivery.begin(),
                                          run.firstDelivery.end());
            // A run is clean when no tick was skipped or doubled and every tick reached every
            // viewer: 25 ticks need 25 deliveries, or none at all without viewers.
            clean = clean && run.report.skipped == 0 && run.report.doubled == 0 &&
                    run.delivery.size() == (viewers > 0 ? static_cast<std::size_t>(run.report.ticks) : 0);
        }
    }
    std::printf("all rounds (tick median: median of the rounds, p99: the worst round; pushes to the last viewer: "
                "every tick of "
                "every round; first viewer: its median)\n");
    for (const int viewers : counts) {
        std::printf("%7d  median %.3f ms  p99 %.3f ms ", viewers, Percentile(medians[viewers], 0.5),
                    Percentile(p99s[viewers], 1.0));
        PrintPushes(delivery[viewers]);
        if (!firstDelivery[viewers].empty())
            std::printf("  first viewer %.2f ms", Percentile(firstDelivery[viewers], 0.5));
        std::printf("\n");
    }
    // The goal is judged on the largest count. The deliveries of all rounds are pooled: of 50, the
    // 99th percentile is rank 50, the slowest.
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    const double worst = Percentile(delivery[most], 0.99);
    std::printf("remote viewers: %d viewers push p99=%.2fms (goal <= %.0f ms: %s)\n", most, worst, PushGoalMs,
                worst <= PushGoalMs ? "met" : "missed");
    // A missed goal is printed but does not fail the program; skipped, doubled or undelivered
    // ticks do.
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Runs the count once undisturbed and once under each attack, with the same number of viewers, so
// each row can be read against the first.
int CompareAttacks(const std::string& config, int seconds, int viewers)
{
    const std::vector<TRemoteAttack> attacks = RemoteAttacks();
    std::printf("remote attacks: %d s counts, %d viewers, each attack from a process of its own\n", seconds,
                viewers);
    std::printf("%s %8s %9s %6s%s  %s\n", TickColumns, "cpu ms", "rss+ KiB", "rounds", PushColumns, "attack");
    bool clean = true;
    // Run 0 has no attack and run a uses attack a - 1, hence one run more than there are attacks.
    // The helper builds the list again and picks by that index, so RemoteAttacks has to give the
    // same order in both processes.
    for (std::size_t a = 0; a <= attacks.size(); ++a) {
        TSetup setup{viewers, {}};
        if (a > 0)
            setup.attack = a - 1;
        const TRun run = CountOnce(config, seconds, setup, QCoreApplication::applicationFilePath());
        PrintTicks(run.report);
        std::printf(" %8.1f %9ld %6d", run.cpuMs, run.residentGrowthKiB, run.attackRounds);
        PrintPushes(run.delivery);
        std::printf("  %s\n", a > 0 ? attacks[a - 1].name.c_str() : "none");
        std::fflush(stdout);
        // Undelivered pushes show in the row and on stderr but, unlike in CompareViewers, do not
        // fail the program.
        clean = clean && run.report.skipped == 0 && run.report.doubled == 0;
    }
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Usage()
{
    std::fprintf(stderr, "usage: kelvo_remote_bench viewers [seconds] [rounds] [viewer counts...]\n"
                         "       kelvo_remote_bench attacks [seconds] [viewers]\n");
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The helper modes return before a QApplication is made, since they show no window.
    if (arguments.size() == 3 && arguments[0] == ViewerSwitch)
        return RunLiveViewers(static_cast<quint16>(std::stoi(arguments[1])), std::stoi(arguments[2]));
    if (arguments.size() == 3 && arguments[0] == AttackSwitch)
        return RunRemoteAttack(RemoteAttacks().at(std::stoul(arguments[1])),
                               static_cast<quint16>(std::stoi(arguments[2])));
    if (arguments.empty() || (arguments[0] != "viewers" && arguments[0] != "attacks"))
        return Usage();
    // Position 0 holds the mode. For "viewers 10", position 1 gives 10 seconds and position 2
    // falls back to 2 rounds.
    const auto number = [&](std::size_t at, int fallback) {
        return arguments.size() > at ? std::stoi(arguments[at]) : fallback;
    };

    // Qt chooses its platform while QApplication is constructed, so this must come first. It also
    // replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QApplication app(argc, argv);
    TTempFolder folder;
    // One path for all runs; CountOnce truncates and rewrites the file each time.
    const std::string config = (folder / "config.ini").string();
    if (arguments[0] == "attacks")
        return CompareAttacks(config, number(1, DefaultSeconds), number(2, DefaultAttackViewers));
    std::vector<int> counts;
    // Everything after seconds and rounds is a viewer count, so both must be given before any
    // count can be.
    for (std::size_t at = 3; at < arguments.size(); ++at)
        counts.push_back(std::stoi(arguments[at]));
    return CompareViewers(config, number(1, DefaultSeconds), number(2, DefaultRounds),
                          counts.empty() ? DefaultViewerCounts : counts);
}
