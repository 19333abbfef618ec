#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CountActs.h"
#include "ManualClock.h"
#include "ManualWallClock.h"
#include "RecordingView.h"
#include "countdown/Countdown.h"

namespace {

using Events = std::vector<std::string>;

// A count on both manual clocks, which move together unless a test sets
// the wall clock apart.
struct TTimedCount : ::testing::Test {
    TRecordingView view;
    TManualClock clock;
    TManualWallClock wall;
    TCountdown countdown{view, nullptr, clock, wall};
    // Where the wall clock was when the test began.
    const std::int64_t base = wall.NowUtcMs();

    void Advance(std::int64_t ms)
    {
        clock.Advance(std::chrono::milliseconds(ms));
        wall.Advance(ms);
    }
    void StartWith(std::int32_t seconds)
    {
        countdown.SetDurationText(std::to_string(seconds));
        countdown.Start();
    }
    Events TickAfter(std::int64_t ms)
    {
        Advance(ms);
        countdown.Tick();
        return view.Take();
    }
};

struct TStep {
    TAct act;
    std::int64_t after; // ms since the step before
};

// Times relative to the test's first wall instant.
struct TExpectedTimes {
    std::int64_t start;
    std::int32_t duration;
    std::int64_t suspended;
    std::optional<std::int64_t> pausedSince;
    std::int64_t end; // as seen after the last step
};

struct TTimesCase {
    const char* name;
    std::int32_t duration;
    bool overtime;
    std::vector<TStep> steps;
    std::optional<TExpectedTimes> expected;
};

class CountTimes : public TTimedCount, public ::testing::WithParamInterface<TTimesCase> {};

TEST_P(CountTimes, FollowWhatAPersonDid)
{
    const TTimesCase& c = GetParam();
    countdown.SetOptions({c.overtime, TDigitsFormat::Seconds, {}, TTimesLine::Off, {}});
    view.threshold = -1;
    StartWith(c.duration);
    for (const TStep& step : c.steps) {
        Advance(step.after);
        Act(countdown, step.act);
    }
    const std::optional<TCountTimes>& times = countdown.Times();
    ASSERT_EQ(times.has_value(), c.expected.has_value());
    if (!times)
        return;
    const TExpectedTimes& e = *c.expected;
    EXPECT_EQ(times->startUtcMs - base, e.start);
    EXPECT_EQ(times->durationSeconds, e.duration);
    EXPECT_EQ(times->suspendedMs, e.suspended);
    ASSERT_EQ(times->pausedSinceUtcMs.has_value(), e.pausedSince.has_value());
    if (e.pausedSince) {
        EXPECT_EQ(*times->pausedSinceUtcMs - base, *e.pausedSince);
    }
    EXPECT_EQ(EndUtcMs(*times, wall.NowUtcMs()) - base, e.end);
}

INSTANTIATE_TEST_SUITE_P(
    CountTimes, CountTimes,
    ::testing::Values(
        // The count starts when its first number shows, a second after F1.
        TTimesCase{"StartsAtItsFirstNumber", 600, false, {}, TExpectedTimes{1000, 600, 0, std::nullopt, 601000}},
        TTimesCase{"APauseInProgressMovesTheEndUpToNow",
                   600,
                   false,
                   {{TAct::Tick, 1000}, {TAct::PauseOrResume, 300}, {TAct::Tick, 60000}},
                   TExpectedTimes{1000, 600, 0, 1300, 661000}},
        // Held at 1.3 s, resumed at 61.3 s: 599 shows at 62.3 s, so the end
        // is 599 s after that, the held second's 0.3 s counted as held.
        TTimesCase{"AResumeMovesTheEndToWhereTheDigitsReachIt",
                   600,
                   false,
                   {{TAct::Tick, 1000}, {TAct::PauseOrResume, 300}, {TAct::PauseOrResume, 60000}},
                   TExpectedTimes{1000, 600, 60300, std::nullopt, 661300}},
        TTimesCase{"SuspendsAddUp",
                   600,
                   false,
                   {{TAct::Tick, 1000},
                    {TAct::PauseOrResume, 0},
                    {TAct::PauseOrResume, 30000},
                    {TAct::Tick, 1000},
                    {TAct::PauseOrResume, 0},
                    {TAct::PauseOrResume, 90000}},
                   TExpectedTimes{1000, 600, 120000, std::nullopt, 721000}},
        TTimesCase{"ARestartMidPauseIsANewCount",
                   600,
                   false,
                   {{TAct::Tick, 1000}, {TAct::PauseOrResume, 0}, {TAct::Start, 5000}},
                   TExpectedTimes{7000, 600, 0, std::nullopt, 607000}},
        // A restart keeps the seconds' phase: its first number shows at the
        // next tick, 2 s after the first start.
        TTimesCase{"ARestartWhileCountingStartsAtTheNextTick",
                   600,
                   false,
                   {{TAct::Tick, 1000}, {TAct::Start, 400}},
                   TExpectedTimes{2000, 600, 0, std::nullopt, 602000}},
        TTimesCase{"AStopLeavesNone", 600, false, {{TAct::Tick, 1000}, {TAct::Stop, 0}}, std::nullopt},
        TTimesCase{"TheEndLeavesNone", 1, false, {{TAct::Tick, 1000}, {TAct::Tick, 1000}}, std::nullopt},
        // Past the end a pause holds the count up, not the end, which passed.
        TTimesCase{"OvertimeKeepsThemAndAPauseMovesNothing",
                   1,
                   true,
                   {{TAct::Tick, 1000}, {TAct::Tick, 1000}, {TAct::PauseOrResume, 0}, {TAct::PauseOrResume, 9000}},
                   TExpectedTimes{1000, 1, 0, std::nullopt, 2000}}),
    [](const ::testing::TestParamInfo<TTimesCase>& c) { return std::string(c.param.name); });

// A count that outlived the program, as its kept times say, seen from the
// wall clock's now.
struct TRestoreCase {
    const char* name;
    TCountTimes times; // relative to now
    bool restored;
    Events shown;
    TCountPhase phase;
    Events nextTick; // a second on
};

class RestoredCount : public TTimedCount, public ::testing::WithParamInterface<TRestoreCase> {};

TEST_P(RestoredCount, GoesOnWithTheTimeLeftByTheWallClock)
{
    const TRestoreCase& c = GetParam();
    view.threshold = -1;
    TCountTimes times = c.times;
    times.startUtcMs += base;
    if (times.pausedSinceUtcMs)
        *times.pausedSinceUtcMs += base;
    EXPECT_EQ(countdown.Restore(times, "600"), c.restored);
    EXPECT_EQ(view.Take(), c.shown);
    EXPECT_EQ(countdown.State().phase, c.phase);
    EXPECT_EQ(countdown.Times().has_value(), c.restored);
    EXPECT_EQ(view.states.size(), c.restored ? 1u : 0u) << "the view is told of a restore, once";
    EXPECT_EQ(TickAfter(1000), c.nextTick);
    EXPECT_EQ(countdown.DurationText(), c.restored ? "600" : "");
}

INSTANTIATE_TEST_SUITE_P(
    RestoredCount, RestoredCount,
    ::testing::Values(
        // 499.5 s left: 500 shows at once, rounded up as the digits are, 499
        // at the next tick.
        TRestoreCase{"WithTimeLeft",
                     {-100500, 600, 0, std::nullopt},
                     true,
                     {"clock 00:08:20", "big 500", "ticking on"},
                     TCountPhase::Counting,
                     {"clock 00:08:19", "big 499"}},
        TRestoreCase{"WithSuspendsBehindIt",
                     {-100000, 600, 45000, std::nullopt},
                     true,
                     {"clock 00:09:05", "big 545", "ticking on"},
                     TCountPhase::Counting,
                     {"clock 00:09:04", "big 544"}},
        // Held for 30 s so far: still held, the end 30 s further on.
        TRestoreCase{"Held",
                     {-200000, 600, 10000, -30000},
                     true,
                     {"clock 00:07:20", "big 440", "ticking off"},
                     TCountPhase::Paused,
                     {}},
        TRestoreCase{"WithItsLastSecond",
                     {-599500, 600, 0, std::nullopt},
                     true,
                     {"clock 00:00:01", "big 1", "ticking on"},
                     TCountPhase::Counting,
                     {"clock 00:00:00", "big 0", "big \xE3\x80\x87", "ticking off", "cue end"}},
        TRestoreCase{"EndedJustNow", {-600000, 600, 0, std::nullopt}, false, {}, TCountPhase::Idle, {}},
        TRestoreCase{"EndedLongAgo", {-86400000, 600, 0, std::nullopt}, false, {}, TCountPhase::Idle, {}}),
    [](const ::testing::TestParamInfo<TRestoreCase>& c) { return std::string(c.param.name); });

TEST_F(TTimedCount, AResumeAfterARestoreEndsWhereTheDigitsDo)
{
    view.threshold = -1;
    const TCountTimes held{base - 200000, 600, 10000, base - 30000};
    ASSERT_TRUE(countdown.Restore(held, "600"));
    Advance(20000);
    countdown.PauseOrResume();
    // 440 s were left when held; the next number, 439, a second on.
    ASSERT_TRUE(countdown.Times());
    EXPECT_FALSE(countdown.Times()->pausedSinceUtcMs);
    EXPECT_EQ(EndUtcMs(*countdown.Times(), wall.NowUtcMs()) - wall.NowUtcMs(), 440000);
    view.Take();
    EXPECT_EQ(TickAfter(1000), (Events{"clock 00:07:19", "big 439"}));
}

TEST_F(TTimedCount, TheViewIsToldAtEveryStartPauseResumeAndStop)
{
    StartWith(60);
    countdown.Start(); // a restart: the same phase, new times
    countdown.PauseOrResume();
    countdown.PauseOrResume();
    countdown.Stop();
    std::vector<TCountPhase> told;
    for (const TCountState& state : view.states)
        told.push_back(state.phase);
    EXPECT_EQ(told, (std::vector<TCountPhase>{TCountPhase::Counting, TCountPhase::Counting, TCountPhase::Paused,
                                              TCountPhase::Counting, TCountPhase::Idle}));
}

TEST_F(TTimedCount, ASetWallClockIsNoticedAndTheEndsStayByTheBootClock)
{
    StartWith(600);
    TickAfter(1000);
    EXPECT_FALSE(countdown.WallClockChanged());
    wall.Advance(1500); // drift and synchronisation: not a change
    EXPECT_FALSE(countdown.WallClockChanged());
    wall.Advance(-1500 - 3600000); // someone sets the clock an hour back
    EXPECT_TRUE(countdown.WallClockChanged());
    // A suspend is measured on the boot clock: 60 s, whatever the wall says.
    countdown.PauseOrResume();
    Advance(60000);
    countdown.PauseOrResume();
    ASSERT_TRUE(countdown.Times());
    EXPECT_EQ(countdown.Times()->startUtcMs, base + 1000);
    EXPECT_EQ(countdown.Times()->suspendedMs, 60000);
    countdown.Stop();
    EXPECT_FALSE(countdown.WallClockChanged());
}

TEST(ManualWallClock, WritesLocalTimeAtItsOffset)
{
    const TManualWallClock shanghai(8 * 60);
    // 2027-01-04 08:00 UTC
    const TLocalTime local = shanghai.ToLocal(1799049600000);
    EXPECT_EQ((std::vector<int>{local.year, local.month, local.day, local.hour, local.minute, local.second}),
              (std::vector<int>{2027, 1, 4, 16, 0, 0}));
    EXPECT_EQ(shanghai.FromLocal({2027, 1, 4, 16, 0, 0}), 1799049600000);
    const TLocalTime leap = shanghai.ToLocal(shanghai.FromLocal({2028, 2, 29, 23, 59, 59}) + 999);
    EXPECT_EQ((std::vector<int>{leap.month, leap.day, leap.second}), (std::vector<int>{2, 29, 59}));
}

} // namespace
