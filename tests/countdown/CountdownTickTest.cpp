#include <gtest/gtest.h>

#include <algorithm>

#include "Countdown.h"
#include "RecordingView.h"

namespace {

using Events = std::vector<std::string>;

struct CountdownTick : ::testing::Test {
    TRecordingView view;
    TCountdown countdown{view, nullptr};

    void StartWith(std::int32_t seconds)
    {
        countdown.SetDurationText(std::to_string(seconds));
        countdown.Start();
        view.Take();
    }
    Events TickOnce()
    {
        countdown.Tick();
        return view.Take();
    }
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
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:03", "big 3", "cue tick"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:02", "big 2", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big 1", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:00", "big 0", "big 〇", "cue last", "ticking off", "cue end"}));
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
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:00", "big 0", "big 〇", "cue last", "ticking off", "cue end"}));
}

TEST_F(CountdownTick, NegativeThresholdNeverMarksTheLastSeconds)
{
    view.threshold = -1;
    view.alwaysSound = true;
    StartWith(1);
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big 1", "cue tick"}));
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
    view.threshold = 200;
    const Events tick = TickOnce();
    EXPECT_EQ(CountCues(tick, "tick"), 0);
    EXPECT_EQ(CountCues(tick, "last"), 1);
}

TEST_F(CountdownTick, ADayOrMoreWrapsTheClockButNotTheDigits)
{
    StartWith(90061);
    EXPECT_EQ(TickOnce(), (Events{"clock 01:01:01", "big 90061"}));
}

TEST_F(CountdownTick, ANegativeCountShowsTheMagnitudeOnTheClockAndGoesOn)
{
    // A negative duration applied during a count: the timer keeps running.
    StartWith(5);
    countdown.SetDurationText("-1");
    countdown.Start();
    EXPECT_EQ(view.Take(), (Events{"show options"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:01", "big -1", "cue last"}));
    EXPECT_EQ(TickOnce(), (Events{"clock 00:00:02", "big -2", "cue last"}));
    EXPECT_EQ(countdown.Remaining(), -3);
}

} // namespace
