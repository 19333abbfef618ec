// The real program in a real X server: a count from config.ini to its end,
// then ESC, which closes the window and opens the farewell page.
#include <gtest/gtest.h>

#include <QImage>
#include <csignal>
#include <optional>
#include <thread>

#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "Recording.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;

const QRgb Yellow = qRgb(255, 255, 0);

// Yellow between the title and the clock: the digits.
TColourArea YellowArea(const QImage& image)
{
    constexpr int BelowTitle = 110;
    constexpr int AboveClock = 590;
    return ColourArea(image, QRect(0, BelowTitle, image.width(), AboveClock - BelowTitle), Yellow);
}

// One round "〇" in the middle: wider than any single digit and much less
// yellow than the four of "0379".
bool ShowsEndMarker(const TColourArea& area, const TColourArea& digits)
{
    return area.pixels > 5000 && area.pixels < digits.pixels / 2 && area.bounds.width() > 300 &&
           area.bounds.width() < 500;
}

// The cues' strongest tones: the last-seconds beep and the first note of the
// end chime; fixture-independent levels well above the mixer's noise.
constexpr double BeepHertz = 880;
constexpr double ChimeHertz = 523.25;
constexpr double TickHertz = 1200;
constexpr double CueLevel = 0.08;
// Timer and audio buffer (about 23 ms) together.
constexpr int CueJitterMilliseconds = 60;

TEST(Window, CountsAStoredDurationToTheEndAndSaysFarewellOnEsc)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    TXvfb server(1024, 768);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntitle=期中考试\r\ntime=2\r\n"), true);
    ASSERT_TRUE(timer.WaitForWindow()) << "no window on " << server.Name() << ":\n" << timer.Output();

    QImage shot;
    TColourArea digits;
    const bool digitsShown = PollUntil(
        [&] {
            digits = YellowArea(shot = Screenshot(server.Name()));
            return digits.pixels > 50000 && digits.bounds.width() > 800;
        },
        10s);
    Keep(shot, "start");
    ASSERT_TRUE(digitsShown) << "no \"0379\" in yellow";

    timer.Keys("F1");
    TColourArea marker;
    const bool markerShown = PollUntil(
        [&] {
            marker = YellowArea(shot = Screenshot(server.Name()));
            return ShowsEndMarker(marker, digits);
        },
        10s);
    Keep(shot, "end");
    ASSERT_TRUE(markerShown) << "no \"〇\" after the count";
    EXPECT_NEAR(marker.bounds.center().x(), digits.bounds.center().x(), 40);

    timer.Keys("Escape");
    const auto status = timer.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after ESC";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer.Output();
    EXPECT_TRUE(PollUntil([&] { return !timer.OpenedPages().empty(); }, 5s));
    EXPECT_EQ(timer.OpenedPages(), std::string(KELVO_SITE_URL) + "/?thread-index-fid-1-tid-21.htm\n");

    // Heard: with the last 10 seconds marked, a beep in each of the three
    // ticks (2, 1, 〇), one second apart, and the end chime with the last.
    const TRecording sound = timer.Sound();
    const std::vector<int> beeps = sound.OnsetsMilliseconds(BeepHertz, CueLevel);
    ASSERT_EQ(beeps.size(), 3u);
    EXPECT_NEAR(beeps[1] - beeps[0], 1000, CueJitterMilliseconds);
    EXPECT_NEAR(beeps[2] - beeps[1], 1000, CueJitterMilliseconds);
    // The chime rings out and wavers around any level: its first rise counts.
    const std::vector<int> chimes = sound.OnsetsMilliseconds(ChimeHertz, CueLevel);
    ASSERT_FALSE(chimes.empty());
    EXPECT_NEAR(chimes.front(), beeps[2], CueJitterMilliseconds);
    EXPECT_TRUE(sound.OnsetsMilliseconds(TickHertz, CueLevel).empty());
}

// No window manager gives the window the keyboard (a kiosk session): the
// program takes it, so the keys work before any click.
TEST(Window, TakesTheKeyboardWithoutAWindowManager)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    TXvfb server(1024, 768);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=300\r\n"));
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    ASSERT_TRUE(PollUntil([&] { return YellowArea(Screenshot(server.Name())).pixels > 50000; }, 10s));
    // The pointer away from the window, as after a kiosk's start-up.
    RunCommand("DISPLAY=" + server.Name() + " xdotool mousemove 1023 767");

    timer.KeysToFocused("F5");
    std::string about;
    EXPECT_TRUE(PollUntil(
        [&] {
            for (const std::string& window : timer.Windows())
                if (WindowName(server.Name(), window) == "关于本程序")
                    about = window;
            return !about.empty();
        },
        10s))
        << "F5 opened no about box";
    Keep(Screenshot(server.Name()), "about-without-window-manager");
}

// Stopped (SIGSTOP) for 3 s in its last ten seconds, the program still ends
// on the second, and the seconds it missed pass in silence: no burst.
TEST(Window, AProgramStoppedFor3sEndsOnTimeAndSoundsOnlyTheSecondsItShows)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    using Clock = std::chrono::steady_clock;
    TXvfb server(1024, 768);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=20\r\n"), true);
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    TColourArea digits;
    ASSERT_TRUE(PollUntil([&] { return (digits = YellowArea(Screenshot(server.Name()))).pixels > 50000; }, 10s));

    const Clock::time_point beforeKey = Clock::now();
    timer.Keys("F1");
    const Clock::time_point afterKey = Clock::now();
    // 8 shows at 13 s; stopped from 13.5 s to 16.5 s, when 5 is due.
    std::this_thread::sleep_until(afterKey + 13500ms);
    timer.Signal(SIGSTOP);
    std::this_thread::sleep_until(afterKey + 16500ms);
    timer.Signal(SIGCONT);

    // The 〇 appeared after the last screenshot without it was begun and
    // before the first one with it was done.
    Clock::time_point notYet = Clock::now();
    std::optional<Clock::time_point> seen;
    while (!seen && Clock::now() < afterKey + 25s) {
        const Clock::time_point shotBegun = Clock::now();
        if (ShowsEndMarker(YellowArea(Screenshot(server.Name())), digits))
            seen = Clock::now();
        else
            notYet = shotBegun;
    }
    ASSERT_TRUE(seen) << "no \"〇\" after the count";
    // The true end is 21 s after F1, pressed somewhere within Keys().
    const auto milliseconds = [&](Clock::time_point at) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - afterKey - 21s).count();
    };
    EXPECT_GT(*seen, beforeKey + 21s) << "ended early";
    EXPECT_LT(notYet, afterKey + 21s + 300ms)
        << "ended between " << milliseconds(notYet) << " and " << milliseconds(*seen) << " ms late";

    timer.Keys("Escape");
    ASSERT_TRUE(timer.WaitForExit(10s).has_value());
    // 10, 9, 8, then 5 at once after the stop, 4, 3, 2, 1 and 〇: one beep each.
    const TRecording sound = timer.Sound();
    EXPECT_EQ(sound.OnsetsMilliseconds(BeepHertz, CueLevel).size(), 9u);
    EXPECT_FALSE(sound.OnsetsMilliseconds(ChimeHertz, CueLevel).empty());
}

} // namespace
