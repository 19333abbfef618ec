#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "CountFixture.h"

namespace {

using namespace std::chrono_literals;

struct SoundReady : TCountFixture {
    static bool AnyCue(const std::vector<std::string>& events)
    {
        return std::any_of(events.begin(), events.end(),
                           [](const std::string& e) { return e.rfind("cue ", 0) == 0; });
    }
};

// A whole count, tick by tick: when the sound is asked to be ready, in
// seconds after the start, and when the first cue sounds.
struct TReadyCase {
    const char* name;
    std::int32_t duration;
    std::int32_t threshold;
    bool alwaysSound;
    int readyAt;
    int firstCueAt;
};

void PrintTo(const TReadyCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoundReadyCount : public SoundReady, public ::testing::WithParamInterface<TReadyCase> {};

TEST_P(SoundReadyCount, AskedAheadOfTheFirstCueAndReleasedAtTheEnd)
{
    const TReadyCase& c = GetParam();
    view.threshold = c.threshold;
    view.alwaysSound = c.alwaysSound;
    EXPECT_FALSE(view.soundReady);
    StartWith(c.duration);

    std::optional<int> readyAt;
    std::optional<int> firstCueAt;
    if (view.soundReady)
        readyAt = 0;
    // D + 1 ticks: the last one shows 〇.
    for (int second = 1; second <= c.duration + 1; ++second) {
        const bool readyBefore = view.soundReady;
        const std::vector<std::string> tick = TickAfter(1s);
        if (!firstCueAt && AnyCue(tick)) {
            firstCueAt = second;
            EXPECT_TRUE(readyBefore) << "the first cue came cold";
        }
        if (second <= c.duration) {
            if (readyAt)
                EXPECT_TRUE(view.soundReady) << "released before the end, at " << second << " s";
            else if (view.soundReady)
                readyAt = second;
        }
    }
    ASSERT_TRUE(readyAt.has_value());
    ASSERT_TRUE(firstCueAt.has_value());
    EXPECT_EQ(*readyAt, c.readyAt);
    EXPECT_EQ(*firstCueAt, c.firstCueAt);
    // Two seconds ahead, or from the start when the first cue is closer.
    EXPECT_GE(*firstCueAt - *readyAt, std::min(*firstCueAt, 2));
    // Released by the tick that played the end cue, and only once.
    EXPECT_FALSE(view.soundReady);
    EXPECT_EQ(view.soundReadyChanges, 2);
    EXPECT_TRUE(TickAfter(1s).empty());
    EXPECT_EQ(view.soundReadyChanges, 2);
}

INSTANTIATE_TEST_SUITE_P(SoundReady, SoundReadyCount,
                         ::testing::Values(
                             // "最后 10 秒": the beep at 10 comes at 21 s; ready at the tick showing 12.
                             TReadyCase{"LastTenOfThirty", 30, 10, false, 19, 21},
                             TReadyCase{"AlwaysReadyForTheWholeCount", 30, 10, true, 0, 1},
                             TReadyCase{"AlwaysWithANegativeThreshold", 3, -1, true, 0, 1},
                             TReadyCase{"StartTwoAboveTheThreshold", 12, 10, false, 1, 3},
                             TReadyCase{"StartOneAboveTheThreshold", 11, 10, false, 0, 2},
                             TReadyCase{"StartWithinTheLastSeconds", 5, 10, false, 0, 1},
                             TReadyCase{"ZeroSeconds", 0, 10, false, 0, 1},
                             // Only the end sounds: ready two seconds before it.
                             TReadyCase{"ThresholdZero", 30, 0, false, 29, 31},
                             TReadyCase{"NegativeThresholdOnlyTheEnd", 30, -1, false, 29, 31}),
                         [](const ::testing::TestParamInfo<TReadyCase>& c) { return std::string(c.param.name); });

TEST_F(SoundReady, StopReleasesAndNothingIsAskedWhileIdle)
{
    countdown.Stop();
    countdown.Start(); // no duration: the options open
    EXPECT_EQ(view.soundReadyChanges, 0);

    view.alwaysSound = true;
    StartWith(300);
    EXPECT_TRUE(view.soundReady);
    TickAfter(1s);
    countdown.Stop();
    EXPECT_FALSE(view.soundReady);
    EXPECT_EQ(view.soundReadyChanges, 2);
}

TEST_F(SoundReady, ARestartFarFromTheEndReleasesUntilTheLastSecondsNearAgain)
{
    StartWith(12);
    TickAfter(1s);
    ASSERT_TRUE(view.soundReady);
    countdown.SetDurationText("20");
    countdown.Start();
    EXPECT_FALSE(view.soundReady);
    for (int shown = 20; shown > 12; --shown) {
        TickAfter(1s);
        EXPECT_FALSE(view.soundReady) << shown;
    }
    TickAfter(1s);
    EXPECT_TRUE(view.soundReady);
}

TEST_F(SoundReady, OptionsChangedDuringACountApplyFromTheNextTick)
{
    StartWith(300);
    TickAfter(1s);
    EXPECT_FALSE(view.soundReady);
    view.alwaysSound = true;
    TickAfter(1s);
    EXPECT_TRUE(view.soundReady);
    view.alwaysSound = false;
    TickAfter(1s);
    EXPECT_FALSE(view.soundReady);
    // 297 shown next: a threshold of 295 sounds two ticks later.
    view.threshold = 295;
    TickAfter(1s);
    EXPECT_TRUE(view.soundReady);
}

TEST_F(SoundReady, AStallOverTheLastSecondsAsksAtTheTickAfterIt)
{
    StartWith(300);
    TickAfter(1s);
    EXPECT_FALSE(view.soundReady);
    // Asleep until the second that shows 5.
    EXPECT_EQ(TickAfter(295s)[1], "big 5");
    EXPECT_TRUE(view.soundReady);
}

TEST_F(SoundReady, ACountGoingOnBelowZeroStaysReady)
{
    // A negative duration applied during a count: it sounds every second on.
    StartWith(300);
    countdown.SetDurationText("-1");
    countdown.Start();
    EXPECT_TRUE(view.soundReady);
    TickAfter(1s);
    TickAfter(1s);
    EXPECT_TRUE(view.soundReady);
}

} // namespace
