/*
 * Drives Start and Stop on a real TCountdown and reads what the window was told from
 * TRecordingView. Start first settles the duration text, where a stored time replaces a configured
 * one, then either begins to tick or asks for the options. Take() empties the record, so each
 * expectation covers only the calls since the previous Take().
 */
#include <gtest/gtest.h>

#include "ManualClock.h"
#include "RecordingView.h"
#include "TempConfig.h"
#include "countdown/Countdown.h"
#include "countdown/Errors.h"

namespace {

using Events = std::vector<std::string>;

TEST(CountdownStart, WhileIdleWithoutADurationOpensTheOptions)
{
    TRecordingView view;
    TCountdown countdown(view, nullptr);
    countdown.Start();
    EXPECT_EQ(view.Take(), (Events{"show options"}));
    EXPECT_EQ(countdown.Remaining(), TCountdown::Idle);
}

TEST(CountdownStart, TheStoredTimeWinsOverTheConfiguredDuration)
{
    TTempConfig config("[main]\r\ntime=120\r\n");
    TRecordingView view;
    TCountdown countdown(view, config.Store());
    countdown.SetDurationText("30");
    countdown.Start();
    EXPECT_EQ(view.Take(), (Events{"ticking on"}));
    EXPECT_EQ(countdown.Remaining(), 120);
    EXPECT_EQ(countdown.DurationText(), "120");
}

TEST(CountdownStart, AnEmptyStoredTimeKeepsTheConfiguredDuration)
{
    // With no time key in the store, the 30 set below stands.
    TTempConfig config("[main]\r\ntitle=x\r\n");
    TRecordingView view;
    TCountdown countdown(view, config.Store());
    countdown.SetDurationText("30");
    countdown.Start();
    EXPECT_EQ(countdown.Remaining(), 30);
    EXPECT_TRUE(view.ticking);
}

TEST(CountdownStart, DuringACountRestartsFromTheDuration)
{
    TRecordingView view;
    TManualClock clock;
    TCountdown countdown(view, nullptr, clock);
    countdown.SetDurationText("10");
    countdown.Start();
    for (int i = 0; i < 2; ++i) {
        clock.Advance(std::chrono::seconds(1));
        countdown.Tick();
    }
    // Two ticks showed 10 and 9; Remaining() is the number the next tick will show, hence 8.
    ASSERT_EQ(countdown.Remaining(), 8);
    view.Take();
    countdown.Start();
    EXPECT_EQ(countdown.Remaining(), 10);
    // Only "on" again: the window keeps a running timer's phase.
    EXPECT_EQ(view.Take(), (Events{"ticking on"}));
}

// The stored text is taken over as DurationText() before it is parsed, so "2min" stays there
// although the count keeps its 7 and the window hears nothing.
TEST(CountdownStart, AStoredTimeThatIsNoNumberIsReportedAndChangesNothingElse)
{
    TTempConfig config("[main]\r\ntime=2min\r\n");
    TRecordingView view;
    TCountdown countdown(view, config.Store());
    countdown.SetRemaining(7);
    try {
        countdown.Start();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2min' is not a valid integer value");
    }
    EXPECT_EQ(countdown.Remaining(), 7);
    EXPECT_EQ(countdown.DurationText(), "2min");
    EXPECT_TRUE(view.Take().empty());
}

TEST(CountdownStop, ResetsTheDisplaysWhetherCountingOrIdle)
{
    TRecordingView view;
    TCountdown countdown(view, nullptr);
    // Stop sends the same three calls in this order even when no count is running, so a caller
    // need not check first.
    const Events reset{"ticking off", "big 〇", "clock 00:00:00"};
    countdown.Stop();
    EXPECT_EQ(view.Take(), reset);

    countdown.SetDurationText("5");
    countdown.Start();
    view.Take();
    countdown.Stop();
    EXPECT_EQ(view.Take(), reset);
    EXPECT_EQ(countdown.Remaining(), TCountdown::Idle);
}

} // namespace
