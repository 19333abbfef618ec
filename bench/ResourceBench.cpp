// The real kelvo-timer against a bare Qt baseline, whole process, under Xvfb
// at two screen sizes: CPU, peak memory and the time to the first frame. The
// two programs take turns (A B A B) so that a slow spell of the machine hits
// both.
//   kelvo_resource_bench [count seconds] [rounds]    (60 and 2 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Percentile.h"
#include "ProgramRun.h"
#include "ResourceTable.h"
#include "Xvfb.h"

namespace {

constexpr int DefaultCountSeconds = 60;
constexpr int DefaultRounds = 2;
// Runs of each program that end right after F1, for the first frame only.
constexpr int StartRounds = 5;
// Past the count's last tick (1 s after its end), which plays the end cue.
constexpr std::chrono::milliseconds PastTheEnd{1500};

struct TScreenSize {
    int width;
    int height;
};
constexpr TScreenSize ScreenSizes[] = {{1920, 1080}, {1024, 768}};

TCostRatio MeasureAt(const TScreenSize& size, const std::vector<TBenchProgram>& programs, int countSeconds,
                     int rounds)
{
    TXvfb server(size.width, size.height);
    std::printf("\n%dx%d, Xvfb %s, %d rounds\n", size.width, size.height, server.Name().c_str(), rounds);
    // Starts alone are cheap, and the first frame varies the most.
    std::vector<std::vector<double>> firstFrames(programs.size());
    for (int round = 1; round <= StartRounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p)
            firstFrames[p].push_back(RunProgram(programs[p], server.Name(), {}).firstFrameMs);
    }
    for (std::size_t p = 0; p < programs.size(); ++p)
        PrintFirstFrames(programs[p].label, firstFrames[p]);

    PrintCostHeader();
    const auto count = std::chrono::seconds(countSeconds) + PastTheEnd;
    std::vector<std::vector<TRunCost>> runs(programs.size());
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            runs[p].push_back(RunProgram(programs[p], server.Name(), count));
            firstFrames[p].push_back(runs[p].back().firstFrameMs);
            PrintCost(std::to_string(round) + " " + programs[p].label, runs[p].back());
        }
    }
    std::vector<TRunCost> means;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        means.push_back(MeanCost(runs[p]));
        means.back().firstFrameMs = Percentile(firstFrames[p], 0.5);
        PrintCost("mean " + programs[p].label, means.back());
    }
    const TCostRatio ratio = CostRatio(means.front(), means.back());
    PrintRatio(ratio);
    return ratio;
}

} // namespace

int main(int argc, char* argv[])
{
    const int countSeconds = argc > 1 ? std::atoi(argv[1]) : DefaultCountSeconds;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    if (countSeconds <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: kelvo_resource_bench [count seconds] [rounds]\n");
        return EXIT_FAILURE;
    }
    if (const std::string missing = TXvfb::MissingPrerequisite(); !missing.empty()) {
        std::fprintf(stderr, "resource bench: %s\n", missing.c_str());
        return EXIT_FAILURE;
    }
    const std::string seconds = std::to_string(countSeconds);
    // The program first, the baseline last: the ratio is first over last.
    // Between them the program without its sound files: the device is still
    // checked at start-up, but no cue is decoded or played, so the difference
    // to the first row is what sounding costs.
    const std::string config = "[main]\r\ntime=" + seconds + "\r\n";
    const std::vector<TBenchProgram> programs{
        {"kelvo-timer", "kelvo-timer", {"kelvo-timer-guardian", "1.wav", "2.mp3", "3.mp3"}, {}, config},
        {"no cue files", "kelvo-timer", {"kelvo-timer-guardian"}, {}, config},
        {"baseline", "kelvo-baseline", {}, {seconds}, std::nullopt},
    };

    std::printf("whole process under Xvfb: count of %d s started with F1 (xdotool), SDL_AUDIODRIVER=dummy\n",
                countSeconds);
    std::printf("cpu s: user + system from exec to the end; count cpu: from F1 to the end;\n"
                "peak: maximum resident set; first frame: from exec to the first painted window frame,\n"
                "the mean row holds its median (lower middle) over %d starts and the counting runs;\n",
                StartRounds);
    std::printf("targets for program / baseline: cpu <= 1.2, peak <= 1.3, first frame <= 1.2\n");
    // Without one, the first Qt program on each X server starts a bus for
    // all that follow, and that first program pays for it.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        std::printf(
            "warning: no session bus (run under dbus-run-session): the first run of each size is slower\n");
    try {
        TCostRatio worst;
        for (const TScreenSize& size : ScreenSizes)
            worst = WorseOf(worst, MeasureAt(size, programs, countSeconds, rounds));
        std::printf("resources: cpu×=%.2f mem×=%.2f start×=%.2f\n", worst.cpu, worst.memory, worst.start);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "resource bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
