// What viewers cost the count: the real TForm1 on the offscreen platform
// counts down from config.ini with its remote server on loopback, first
// with no viewer, then with 50 WebSocket viewers in a process of their own
// (so that their work is not counted against the timer), alternating.
// Per run: tick lateness against start + k s, the timer process's CPU time
// during the count, and how late each tick's digits reached the last of
// the viewers.
//   kelvo_remote_bench [seconds] [rounds]    (30 2)
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>

#include "BenchWindow.h"
#include "Files.h"
#include "Percentile.h"
#include "TickRecorder.h"
#include "TickReport.h"
#include "countdown/Countdown.h"
#include "ui/RemoteLink.h"
#include "ui/TickTimer.h"
#include "ui/Unit1.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int DefaultSeconds = 30;
constexpr int DefaultRounds = 2;
constexpr int Viewers = 50;
constexpr int SettleMilliseconds = 500;
constexpr int GiveUpAfterMilliseconds = 10000;
const char* const ViewerSwitch = "--viewers";
const char* const Key = "0123456789abcdef0123456789abcdef";

double CpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::int64_t Stamp()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TBenchClock::now().time_since_epoch()).count();
}

// The viewers' process: n WebSockets on the port; "ready" once each has the
// first state; when stdin closes, one "digits nanoseconds" line per digits
// text: when the last viewer got it.
int RunViewers(quint16 port, int n)
{
    std::map<QString, std::int64_t> lastArrival;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<std::set<QString>> seen(static_cast<std::size_t>(n));
    int greeted = 0;
    for (int i = 0; i < n; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [&, i](const QString& message) {
            const std::int64_t now = Stamp();
            const QString digits =
                QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("digits")).toString();
            // When this viewer first saw the digits; the clock may change them again.
            if (!seen[static_cast<std::size_t>(i)].insert(digits).second)
                return;
            std::int64_t& last = lastArrival[digits];
            last = std::max(last, now);
            if (digits == QStringLiteral("0379") && ++greeted == n) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
        sockets.push_back(std::move(socket));
    }
    // The timer's side closes our stdin when the count is over.
    QSocketNotifier closed(0, QSocketNotifier::Read);
    QObject::connect(&closed, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    for (const auto& [digits, at] : lastArrival)
        std::printf("%s %lld\n", digits.toStdString().c_str(), static_cast<long long>(at));
    return EXIT_SUCCESS;
}

struct TRun {
    TTickReport report;
    double cpuMs = 0;
    // Tick handler entry to the last viewer's receipt.
    double deliveryMedian = 0;
    double deliveryMax = 0;
};

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TRun CountOnce(const std::string& configPath, int seconds, int viewers, const QString& self)
{
    TBenchWindow window(configPath);
    TForm1& form = window.Form();
    TRemoteLink link(form, Key);
    const quint16 port = link.Port();
    if (port == 0)
        std::exit(EXIT_FAILURE);

    QProcess audience;
    if (viewers > 0) {
        audience.start(self, {QString::fromLatin1(ViewerSwitch), QString::number(port), QString::number(viewers)});
        QEventLoop ready;
        QObject::connect(&audience, &QProcess::readyReadStandardOutput, &ready, &QEventLoop::quit);
        QTimer::singleShot(GiveUpAfterMilliseconds, &ready, &QEventLoop::quit);
        ready.exec();
        if (!audience.readAllStandardOutput().startsWith("ready")) {
            std::fprintf(stderr, "remote bench: the viewers did not connect\n");
            std::exit(EXIT_FAILURE);
        }
    }
    Wait(SettleMilliseconds);

    auto* tmr1 = form.findChild<TTickTimer*>(QStringLiteral("tmr1"));
    auto* lbl1 = form.findChild<QLabel*>(QStringLiteral("lbl1"));
    const QString endText = QString::fromUtf8(CountdownTexts::EndMarker);
    QEventLoop count;
    TTickRecorder recorder(*tmr1, *lbl1, endText, [&count] { count.quit(); });
    QTimer::singleShot(seconds * 1000 + GiveUpAfterMilliseconds, &count, &QEventLoop::quit);

    const double cpuBefore = CpuMilliseconds();
    const TBenchClock::time_point pressed = TBenchClock::now();
    form.findChild<QAction*>(QStringLiteral("N3"))->trigger();
    count.exec();
    TRun run{AnalyseTicks(recorder.Ticks(), pressed, seconds, endText), CpuMilliseconds() - cpuBefore};

    if (viewers > 0) {
        Wait(SettleMilliseconds); // the last tick's pushes
        audience.closeWriteChannel();
        audience.waitForFinished(GiveUpAfterMilliseconds);
        std::map<QString, std::int64_t> arrival;
        for (const QByteArray& line : audience.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                arrival[QString::fromUtf8(fields[0])] = fields[1].toLongLong();
        }
        std::vector<double> delivery;
        for (const TTick& tick : recorder.Ticks()) {
            const auto found = arrival.find(tick.shown);
            if (found != arrival.end())
                delivery.push_back(
                    (found->second -
                     std::chrono::duration_cast<std::chrono::nanoseconds>(tick.entry.time_since_epoch()).count()) /
                    1e6);
        }
        run.deliveryMedian = Percentile(delivery, 0.5);
        run.deliveryMax = Percentile(delivery, 1.0);
        if (delivery.size() != recorder.Ticks().size())
            std::fprintf(stderr, "remote bench: %zu of %zu ticks reached every viewer\n", delivery.size(),
                         recorder.Ticks().size());
    }
    return run;
}

void PrintRow(int viewers, const TRun& run)
{
    const TTickReport& r = run.report;
    std::printf("%7d %6d %9.3f %9.3f %9.3f %10.3f %8d %8d %9.1f %10.2f %10.2f\n", viewers, r.ticks,
                r.lateness.median, r.lateness.p99, r.lateness.max, r.endError, r.skipped, r.doubled, run.cpuMs,
                run.deliveryMedian, run.deliveryMax);
}

}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == ViewerSwitch) {
        QCoreApplication app(argc, argv);
        return RunViewers(static_cast<quint16>(std::atoi(argv[2])), std::atoi(argv[3]));
    }
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DefaultSeconds;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QApplication app(argc, argv);
    TTempFolder folder;
    const std::string config = (folder / "config.ini").string();

    std::printf("remote: %d s counts, %d rounds of none / %d viewers, alternating\n", seconds, rounds, Viewers);
    std::printf("%7s %6s %9s %9s %9s %10s %8s %8s %9s %10s %10s\n", "viewers", "ticks", "median", "p99", "max",
                "end", "skipped", "doubled", "cpu ms", "push med", "push max");
    std::map<int, std::vector<double>> cpu, median;
    bool clean = true;
    for (int round = 0; round < rounds; ++round) {
        for (const int viewers : {0, Viewers}) {
            std::ofstream(config, std::ios::binary | std::ios::trunc) << "[main]\r\ntime=" << seconds << "\r\n";
            const TRun run = CountOnce(config, seconds, viewers, QCoreApplication::applicationFilePath());
            PrintRow(viewers, run);
            cpu[viewers].push_back(run.cpuMs);
            median[viewers].push_back(run.report.lateness.median);
            clean = clean && run.report.skipped == 0 && run.report.doubled == 0;
        }
    }
    std::printf(
        "remote: median lateness none=%.3fms %d viewers=%.3fms, cpu per count none=%.1fms %d viewers=%.1fms\n",
        Percentile(median[0], 0.5), Viewers, Percentile(median[Viewers], 0.5), Percentile(cpu[0], 0.5), Viewers,
        Percentile(cpu[Viewers], 0.5));
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}
