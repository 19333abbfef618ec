// The real program in a real X server: a count from config.ini to its end,
// then ESC, which closes the window and opens the farewell page.
#include <gtest/gtest.h>

#include <QImage>

#include "Processes.h"
#include "Recording.h"
#include "TimerProcess.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;

const QRgb Yellow = qRgb(255, 255, 0);

struct TYellowArea {
    int pixels = 0;
    QRect bounds;
};

// Yellow between the title and the clock: the digits.
TYellowArea YellowArea(const QImage& image)
{
    constexpr int BelowTitle = 110;
    constexpr int AboveClock = 590;
    TYellowArea area;
    for (int y = BelowTitle; y < AboveClock; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (Yellow & 0xFFFFFF)) {
                ++area.pixels;
                area.bounds |= QRect(x, y, 1, 1);
            }
    return area;
}

void Keep(const QImage& image, const char* name)
{
    image.save(QString::fromLatin1(KELVO_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(name)));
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
    if (const std::string missing = TXvfb::MissingPrerequisite(); !missing.empty())
        GTEST_SKIP() << missing;
    TXvfb server(1024, 768);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntitle=期中考试\r\ntime=2\r\n"), true);
    ASSERT_TRUE(timer.WaitForWindow()) << "no window on " << server.Name() << ":\n" << timer.Output();

    QImage shot;
    TYellowArea digits;
    const bool digitsShown = PollUntil(
        [&] {
            digits = YellowArea(shot = Screenshot(server.Name()));
            return digits.pixels > 50000 && digits.bounds.width() > 800;
        },
        10s);
    Keep(shot, "start");
    ASSERT_TRUE(digitsShown) << "no \"0379\" in yellow";

    // The end: one round "〇" in the middle, wider than any single digit and
    // much less yellow than four.
    timer.Keys("F1");
    TYellowArea marker;
    const bool markerShown = PollUntil(
        [&] {
            marker = YellowArea(shot = Screenshot(server.Name()));
            return marker.pixels > 5000 && marker.pixels < digits.pixels / 2 && marker.bounds.width() > 300 &&
                   marker.bounds.width() < 500;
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

} // namespace
