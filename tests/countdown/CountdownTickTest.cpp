/*
 * Checks, tick by tick, what a count shows and sounds when its clock is moved by hand. A count of
 * D shows D one second after the start and 0 at second D + 1, so it takes D + 1 ticks. What a tick
 * shows follows from the time since the start, not from the number of ticks, so late ticks and
 * stalls skip numbers instead of delaying the end. StartWith and TickAfter both empty the view's
 * record, which leaves each event list with the calls of one step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CountFixture.h"

namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// The tick that reaches zero writes 0 and at once replaces it with 〇; the timer stops before the
// end cue plays. The list holds for a threshold of 0 or more, since only then is 0 itself marked
// with "cue last".
const Events EndTick{"clock 00:00:00", "big 0", "big 〇", "cue last", "ticking off", "cue end"};

struct CountdownTick : TCountFixture {
    Events TickOnce() { return TickAfter(1s); }
    int CountCues(const Events& events, const std::string& cue)
    {
        return static_cast<int>(std::count(events.begin(), events.end(), "cue " + cue));
    }
};

TEST_F(CountdownTick, ThreeSecondsWithTickSoundAndThresholdTwo)
{
    view.threshold = 2;
    view.alwaysSound = true;
    StartWith(3);
    // 3 is above the threshold of 2 and gets the tick sound; from 2 down the last-seconds cue
    // takes its place, so no second has both.
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:03", "big 3", "cue tick"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:02", "big 2", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big 1", "cue last"}));
    EXPECT_EQ(TickOnce(), EndTick);
    EXPECT_EQ(countdown.Remaining(), -1);
}

TEST_F(CountdownTick, WithoutTickSoundTheSecondsAboveTheThresholdAreSilent)
{
    view.threshold = 2;
    StartWith(3);
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:03", "big 3"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:02", "big 2", "cue last"}));
}

TEST_F(CountdownTick, ZeroSecondsEndsAtTheFirstTick)
{
    StartWith(0);
    EXPECT_EQ(TickOnce(), EndTick);
}

TEST_F(CountdownTick, NegativeThresholdNeverMarksTheLastSeconds)
{
    view.threshold = -1;
    view.alwaysSound = true;
    StartWith(1);
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big 1", "cue tick"}));
    // With -1 even 0 lies above the threshold, so the final second gets the tick sound where
    // EndTick has "cue last".
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:00", "big 0", "big 〇", "cue tick", "ticking off", "cue end"}));
}

TEST_F(CountdownTick, ThresholdAtTheDurationMarksEverySecondAndNeverTicks)
{
    view.threshold = 4;
    view.alwaysSound = true;
    StartWith(4);
    Events all;
    for (int i = 0; i < 5; ++i) {
        const Events tick = TickOnce();
        EXPECT_EQ(CountCues(tick, "last"), 1) << "tick " << i;
        all.insert(all.end(), tick.begin(), tick.end());
    }
    EXPECT_EQ(CountCues(all, "tick"), 0);
}

TEST_F(CountdownTick, FiveMinutesWithDefaultsMarkTheLastElevenTicks)
{
    StartWith(300);
    std::vector<int> marked;
    for (int shown = 300; shown >= 0; --shown)
        if (CountCues(TickOnce(), "last") == 1)
            marked.push_back(shown);
    ASSERT_EQ(marked.size(), 11u);
    EXPECT_EQ(marked.front(), 10);
    EXPECT_EQ(marked.back(), 0);
}

TEST_F(CountdownTick, OptionsChangedDuringACountApplyAtTheNextTick)
{
    StartWith(100);
    EXPECT_EQ(CountCues(TickOnce(), "tick"), 0);
    view.alwaysSound = true;
    EXPECT_EQ(CountCues(TickOnce(), "tick"), 1);
    // The third tick shows 98, which is now within the threshold of 200, so the last-seconds cue
    // replaces the tick sound.
    view.threshold = 200;
    const Events tick = TickOnce();
    EXPECT_EQ(CountCues(tick, "tick"), 0);
    EXPECT_EQ(CountCues(tick, "last"), 1);
}

TEST_F(CountdownTick, ADayOrMoreWrapsTheClockButNotTheDigits)
{
    // 90061 s is one day (86400 s) plus 3661 s: 1 h, 1 min and 1 s.
    StartWith(90061);
    EXPECT_EQ(TickOnce(), (Events{"clock 01:01:01", "big 90061"}));
}

TEST_F(CountdownTick, ANegativeCountShowsTheMagnitudeOnTheClockAndGoesOn)
{
    // A negative duration applied during a count: the timer keeps running.
    StartWith(5);
    countdown.SetDurationText("-1");
    // Start with a negative duration only asks for the options: no "ticking off" is sent, and the
    // count takes -1 as its next number although that equals Idle.
    countdown.Start();
    EXPECT_EQ(view.Take(), (Events{"show options"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big -1", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:02", "big -2", "cue last"}));
    // A stall skips the negative seconds it spans too.
    EXPECT_EQ(TickAfter(3s), (Events{"clock 00:00:05", "big -5", "cue last"}));
    EXPECT_EQ(countdown.Remaining(), -6);
}

TEST_F(CountdownTick, TheLowestCountWrapsToTheHighestWithoutOverflow)
{
    // "-2147483648" applied during a count: a 32-bit count wraps around.
    view.alwaysSound = true;
    StartWith(5);
    countdown.SetDurationText("-2147483648");
    countdown.Start();
    view.Take();
    // The magnitude 2147483648 modulo 86400 is 11648 s, or 03:14:08, one second more than for
    // 2147483647. After the wrap the count is far above the threshold, so the cue changes from
    // last to tick.
    EXPECT_EQ(TickOnce(), (Events{"clock 03:14:08", "big -2147483648", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 03:14:07", "big 2147483647", "cue tick"}));
    EXPECT_EQ(TickAfter(3s), (Events{"clock 03:14:04", "big 2147483644", "cue tick"}));
    EXPECT_EQ(countdown.Remaining(), 2147483643);
}

TEST_F(CountdownTick, AStallAcrossTheWrapWrapsToo)
{
    StartWith(5);
    countdown.SetDurationText("-2147483647");
    countdown.Start();
    view.Take();
    // Due after 1 s is -2147483647, after 2 s -2147483648, and after 3 s the wrapped 2147483647.
    EXPECT_EQ(TickAfter(3s), (Events{"clock 03:14:07", "big 2147483647"}));
}

// The clock runs evenly but each tick is late by a different amount within
// its second: every number shows once, in order.
TEST_F(CountdownTick, TicksLateWithinTheirSecondShowEverySecondOnce)
{
    StartWith(5);
    const TClock::Instant late[] = {400ms, 0ms, 900ms, 10ms, 500ms, 700ms};
    TClock::Instant previous = 0ms;
    std::vector<std::string> shown;
    for (const TClock::Instant lateness : late) {
        // Subtracting the previous lateness puts the ticks at 1.4, 2.0, 3.9, 4.01, 5.5 and 6.7 s
        // after the start, so the gaps range from 0.11 s to 1.9 s.
        const Events tick = TickAfter(1s + lateness - previous);
        previous = lateness;
        ASSERT_GE(tick.size(), 2u);
        shown.push_back(tick[1]);
    }
    EXPECT_EQ(shown, (Events{"big 5", "big 4", "big 3", "big 2", "big 1", "big 0"}));
    EXPECT_FALSE(view.ticking);
}

TEST_F(CountdownTick, ATickBeforeItsSecondCountsNothingUnlessJustBeforeIt)
{
    // Keeps the last-seconds cue, which the default threshold of 10 would add, out of the expected
    // lists.
    view.threshold = 0;
    StartWith(5);
    EXPECT_TRUE(TickAfter(500ms).empty());
    EXPECT_EQ(countdown.Remaining(), 5);
    // 960 ms after the start: 40 ms early is close enough to count as the first second.
    EXPECT_EQ(TickAfter(460ms), (Events{"clock 00:00:05", "big 5"}));
    // The next second is still measured from the start, not from that tick.
    EXPECT_EQ(TickAfter(1040ms), (Events{"clock 00:00:04", "big 4"}));
}

TEST_F(CountdownTick, AStalledWindowCatchesUpInOneTickWithOneCue)
{
    view.threshold = 2;
    view.alwaysSound = true;
    StartWith(10);
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:10", "big 10", "cue tick"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:09", "big 9", "cue tick"}));
    // Stalled for 3.5 s after the tick at 2 s: the tick at 5.5 s shows what
    // is due at 5 s, and the tick source's next one (at 6 s) goes on from there.
    EXPECT_EQ(TickAfter(3500ms), (Events{"clock 00:00:06", "big 6", "cue tick"}));
    EXPECT_EQ(TickAfter(500ms), (Events{"clock 00:00:05", "big 5", "cue tick"}));
    for (int shown = 4; shown >= 1; --shown)
        EXPECT_EQ(TickOnce()[1], "big " + std::to_string(shown));
    // The end: at start + 11 s, as without the stall.
    EXPECT_EQ(TickOnce(), EndTick);
}

TEST_F(CountdownTick, ASuspendPastTheEndEndsAtTheFirstTickAfterIt)
{
    StartWith(300);
    for (int i = 0; i < 10; ++i)
        TickOnce();
    // 610 s after the start, well past the end at 301 s; the skipped numbers neither show nor
    // sound.
    EXPECT_EQ(TickAfter(10min), EndTick);
    EXPECT_EQ(countdown.Remaining(), TCountdown::Idle);
    // A tick already on its way when the count ended counts nothing more.
    EXPECT_TRUE(TickOnce().empty());
}

TEST_F(CountdownTick, ASuspendWithinTheCountResumesAtTheTrueSecond)
{
    StartWith(3600);
    TickOnce();
    // At 601 s after the start, 600 s have passed since 3600 was due, which leaves 3000.
    EXPECT_EQ(TickAfter(10min), (Events{"clock 00:50:00", "big 3000"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:49:59", "big 2999"}));
}

TEST_F(CountdownTick, AStartKeepsThePhaseOfARunningCountAndStartsANewOneAfterAStop)
{
    view.threshold = 0;
    StartWith(10);
    TickOnce();
    TickOnce();
    clock.Advance(600ms);
    countdown.Start();
    EXPECT_EQ(view.Take(), (Events{"ticking on"}));
    // Due at the first start + 3 s, 400 ms after the second.
    EXPECT_EQ(TickAfter(400ms), (Events{"clock 00:00:10", "big 10"}));

    clock.Advance(300ms);
    countdown.Stop();
    clock.Advance(200ms);
    countdown.Start();
    view.Take();
    // Stop dropped the old phase, so the new count is due 1 s after its own start: nothing at 0.9
    // s, 10 at 1 s.
    EXPECT_TRUE(TickAfter(900ms).empty());
    EXPECT_EQ(TickAfter(100ms), (Events{"clock 00:00:10", "big 10"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:09", "big 9"}));
}

// The first tick of a count, however late it comes.
struct TLateFirstTick {
    const char* name;
    std::int32_t duration;
    std::int32_t threshold;
    bool alwaysSound;
    std::chrono::milliseconds at;
    Events expected;
};

class LateFirstTick : public CountdownTick, public ::testing::WithParamInterface<TLateFirstTick> {};

TEST_P(LateFirstTick, ShowsTheSecondDueThenWithItsCueOnly)
{
    const TLateFirstTick& c = GetParam();
    view.threshold = c.threshold;
    view.alwaysSound = c.alwaysSound;
    StartWith(c.duration);
    EXPECT_EQ(TickAfter(c.at), c.expected);
}

// A late tick shows the duration less the whole seconds past the first: 10 at 3.5 s gives 8. 2990
// ms and 5999 ms are near enough to the next second to count as 3 s and 6 s, so a count of 5 shows
// 3 and 0. A day, 86400 s, into 90061 leaves 90061 - 86399 = 3662.
INSTANTIATE_TEST_SUITE_P(
    CountdownTick, LateFirstTick,
    ::testing::Values(
        TLateFirstTick{"AlwaysSoundTicks", 10, 2, true, 3500ms, {"clock 00:00:08", "big 8", "cue tick"}},
        TLateFirstTick{"BeforeTheLastSecondsIsSilent", 10, 2, false, 3500ms, {"clock 00:00:08", "big 8"}},
        TLateFirstTick{"InTheLastSecondsBeeps", 5, 10, false, 2990ms, {"clock 00:00:03", "big 3", "cue last"}},
        TLateFirstTick{"AtZeroWithoutLastSecondsTicksAndEnds",
                       5,
                       -1,
                       true,
                       5999ms,
                       {"clock 00:00:00", "big 0", "big 〇", "cue tick", "ticking off", "cue end"}},
        TLateFirstTick{"AtTheEnd", 3, 2, true, 4000ms, EndTick},
        TLateFirstTick{"LongPastTheEnd", 3, 2, true, 100000ms, EndTick},
        TLateFirstTick{"OfAZeroCount", 0, 10, false, 5000ms, EndTick},
        TLateFirstTick{"ADayIntoALongCount", 90061, 10, false, 24h, {"clock 01:01:02", "big 3662"}}),
    [](const ::testing::TestParamInfo<TLateFirstTick>& late) { return std::string(late.param.name); });

} // namespace
