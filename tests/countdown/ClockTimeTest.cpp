/*
 * Tests a time of day typed as the length of a count: which texts parse, how many seconds remain
 * until that time today, and what config.ini keeps. A rig joins the countdown and the apply step
 * to two clocks moved by hand and a temporary file. The tests set the moment, apply an entry, and
 * compare the remaining seconds, the end time and the file's bytes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Files.h"
#include "ManualClock.h"
#include "ManualWallClock.h"
#include "RecordingView.h"
#include "TempConfig.h"
#include "countdown/ClockTime.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/Countdown.h"
#include "countdown/DurationChoices.h"
#include "countdown/Errors.h"

namespace {

// Stands in for the user at the input box. Queued answers are given in order; with none left the
// initial text comes back, like a box confirmed unchanged. The count of HideOptions calls shows
// whether an entry was accepted.
class TTypingHost : public TDurationHost {
public:
    std::deque<std::string> answers;
    int hidden = 0;

    std::string InputBox(const std::string&, const std::string&, const std::string& initial) override
    {
        if (answers.empty())
            return initial;
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void HideOptions() override { ++hidden; }
};

// Compared byte for byte with the file after each step, so the line ends and the order of the keys
// count too.
const std::string DesignedFile = "[main]\r\ntitle=T\r\ntime=300\r\n";

// The options panel's 确定 on both manual clocks, with a config.ini.
struct TClockTimeRig {
    explicit TClockTimeRig(const std::string& ini = DesignedFile) : config(ini) {}
    // Members are built in this order: countdown needs the config, the view and both clocks, and
    // apply needs countdown and host. Moving one of them below its user would hand over an object
    // not built yet.
    TTempConfig config;
    TRecordingView view;
    TManualClock clock;
    TManualWallClock wall;
    TCountdown countdown{view, config.Store(), clock, wall};
    TTypingHost host;
    TDurationApply apply{countdown, config.Store(), host};

    // Sets the wall clock alone, on one fixed day; the boot-style clock stays where it is.
    void At(int hour, int minute, int second, std::int32_t ms = 0)
    {
        wall.SetLocal({2027, 1, 4, hour, minute, second}, ms);
    }
    // Moves both clocks by the same amount, as passing time does. Moving only one would look like
    // someone changing the system time.
    void Advance(std::int64_t ms)
    {
        clock.Advance(std::chrono::milliseconds(ms));
        wall.Advance(ms);
    }
    std::int64_t Local(int hour, int minute, int second) const
    {
        return wall.FromLocal({2027, 1, 4, hour, minute, second});
    }
    std::string File() const { return FileBytes(config.Path()); }
};

TEST(ClockTimeText, TakesHoursMinutesAndSecondsOfADay)
{
    // The kept text is the normal form: a one-digit hour gains its zero, a full-width colon
    // becomes a plain one, and seconds appear only when they were typed.
    const std::pair<const char*, const char*> good[] = {
        {"10:45", "10:45"},
        {"10:45:30", "10:45:30"},
        {"9:05", "09:05"},
        {"0:00", "00:00"},
        {"23:59:59", "23:59:59"},
        {"10\xEF\xBC\x9A"
         "45",
         "10:45"}, // full-width colon
    };
    for (const auto& [typed, kept] : good)
        EXPECT_EQ(ClockTimeText(ParseClockTime(typed)), kept) << typed;
    // Each of these may fail in one of two ways: it is not taken for a clock time at all, or
    // parsing it throws the same message a bad number gives.
    for (const char* bad : {"24:00", "9:60", "10:45:61", "10:", ":45", "10:4", "10:450", "10:45:", "1:02:03:04",
                            "-1:00", "+9:00", " 10:45", "10:45 ", "10 :45", "a:bc", "100:00", ""}) {
        if (!IsClockTime(bad))
            continue; // a number's rules, not these
        try {
            ParseClockTime(bad);
            ADD_FAILURE() << "took " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
    EXPECT_FALSE(IsClockTime("300"));
    EXPECT_FALSE(IsClockTime(""));
}

// Typed into the custom entry at a moment of the day, on the wall clock.
struct TUntilCase {
    // The name becomes the test's name in the output, so it holds letters only.
    const char* name;
    int hour, minute, second, ms; // now
    const char* typed;
    std::optional<std::int32_t> seconds; // none: refused as past
};

class CountToAClockTime : public ::testing::TestWithParam<TUntilCase> {};

TEST_P(CountToAClockTime, LastsUntilThatTimeTodayOrIsRefused)
{
    const TUntilCase& c = GetParam();
    TClockTimeRig rig;
    rig.At(c.hour, c.minute, c.second, c.ms);
    rig.host.answers = {c.typed};
    if (!c.seconds) {
        try {
            rig.apply.Apply("自定义时间");
            FAIL() << "a past time was taken";
        } catch (const EConvertError& e) {
            // The message names the normal form, so a typed 0:10 is refused as 00:10.
            const std::string named = ClockTimeText(ParseClockTime(c.typed));
            EXPECT_EQ(std::string(e.what()), "今天的 " + named + " 已经过去，只能倒计时到今天稍后的时刻");
        }
        EXPECT_EQ(rig.File(), DesignedFile) << "nothing is kept";
        // The panel stays open after a refusal, so the user can correct the entry.
        EXPECT_EQ(rig.host.hidden, 0);
        EXPECT_FALSE(rig.view.ticking);
        EXPECT_FALSE(rig.countdown.Times());
        return;
    }
    rig.apply.Apply("自定义时间");
    EXPECT_EQ(rig.countdown.Remaining(), *c.seconds);
    ASSERT_TRUE(rig.countdown.Times());
    // The end marker shows at the first tick at or after the time asked.
    const std::int64_t asked = rig.wall.FromLocal({2027, 1, 4, 0, 0, 0}) +
                               std::int64_t{1000} * ParseClockTime(c.typed).hour * 3600 +
                               std::int64_t{1000} * ParseClockTime(c.typed).minute * 60 +
                               std::int64_t{1000} * ParseClockTime(c.typed).second.value_or(0);
    const std::int64_t end = EndUtcMs(*rig.countdown.Times(), rig.wall.NowUtcMs());
    EXPECT_GE(end, asked);
    // The end may be late by less than one tick: a start 400 ms off the second ends 400 ms after
    // the time asked.
    EXPECT_LT(end, asked + 1000);
    EXPECT_TRUE(rig.view.ticking);
}

// The seconds expected are the gap rounded up, less one, because the end marker comes one tick
// after 0. From 9:00:00 to 10:45 are 6300 s, so 6299; from 9:00:00.400 are 6299.6 s, rounded up to
// 6300, so 6299 again; from 10:44:59.999 it is one tick, so 0. A gap of nothing or less is
// refused, even shortly before midnight.
INSTANTIATE_TEST_SUITE_P(CountToAClockTime, CountToAClockTime,
                         ::testing::Values(TUntilCase{"LaterToday", 9, 0, 0, 0, "10:45", 6299},
                                           TUntilCase{"OffTheSecond", 9, 0, 0, 400, "10:45", 6299},
                                           TUntilCase{"WithSeconds", 10, 45, 10, 0, "10:45:30", 19},
                                           TUntilCase{"InTheLastSecond", 10, 44, 59, 999, "10:45", 0},
                                           TUntilCase{"Now", 10, 45, 0, 0, "10:45", std::nullopt},
                                           TUntilCase{"Past", 11, 0, 0, 0, "10:45", std::nullopt},
                                           TUntilCase{"PastByItsSeconds", 10, 45, 31, 0, "10:45:30", std::nullopt},
                                           TUntilCase{"NeverTomorrow", 23, 50, 0, 0, "0:10", std::nullopt}),
                         [](const ::testing::TestParamInfo<TUntilCase>& c) { return std::string(c.param.name); });

TEST(CountToAClockTimeKept, InMoreNotMainAndF1CountsToItAgain)
{
    TClockTimeRig rig;
    rig.At(9, 0, 0);
    rig.apply.ApplyCustom("10:45");
    // The text itself is kept, not the seconds it came to, and time=300 stays untouched.
    EXPECT_EQ(rig.File(), DesignedFile + "[more]\r\nuntil=10:45\r\n");
    // Stopped, then F1 an hour later counts to 10:45 again, not 6299 s.
    rig.countdown.Stop();
    rig.Advance(3600000);
    rig.countdown.Start();
    // It is 10:00 now: 2700 s to 10:45, less the last tick.
    EXPECT_EQ(rig.countdown.Remaining(), 2699);
    EXPECT_EQ(EndUtcMs(*rig.countdown.Times(), rig.wall.NowUtcMs()), rig.Local(10, 45, 0));
    // After it, F1 is refused as the entry was.
    rig.Advance(7200000);
    // Two more hours make it 12:00, past 10:45.
    EXPECT_THROW(rig.countdown.Start(), EConvertError);
    // Seconds again clear it; [main] takes them as designed.
    rig.apply.ApplyCustom("300");
    // The key is emptied, not removed, and time= already was 300.
    EXPECT_EQ(rig.File(), DesignedFile + "[more]\r\nuntil=\r\n");
    rig.countdown.Start();
    EXPECT_EQ(rig.countdown.Remaining(), 300);
    rig.At(10, 0, 0);
    // A clock time is kept first, so that the preset has one to clear while it writes its own 120
    // seconds.
    rig.apply.ApplyCustom("10:45:30");
    rig.apply.Apply("倒计时2分钟");
    EXPECT_EQ(rig.File(), "[main]\r\ntitle=T\r\ntime=120\r\n[more]\r\nuntil=\r\n");
}

TEST(CountToAClockTimeKept, AFileWhereNoneWasChosenGetsOnlyItsDesignedWrites)
{
    TClockTimeRig rig("[main]\r\ntitle=T\r\n");
    rig.apply.Apply("倒计时5分钟");
    rig.apply.ApplyCustom("90");
    // The later 90 replaces the preset's value, and no empty until= appears, since there was
    // nothing to clear.
    EXPECT_EQ(rig.File(), "[main]\r\ntitle=T\r\ntime=90\r\n");
}

TEST(CountToAClockTimeKept, WithoutAConfigF1CountsToItToo)
{
    TRecordingView view;
    TManualClock clock;
    TManualWallClock wall;
    // With no store on either side, the chosen time can only be remembered in memory.
    TCountdown countdown(view, nullptr, clock, wall);
    TTypingHost host;
    TDurationApply apply(countdown, nullptr, host);
    wall.SetLocal({2027, 1, 4, 10, 0, 0});
    apply.ApplyCustom("10:30");
    // The duration reads as the time of day, not as seconds.
    EXPECT_EQ(countdown.DurationText(), "10:30");
    countdown.Stop();
    clock.Advance(std::chrono::minutes(10));
    wall.Advance(600000);
    countdown.Start();
    // Ten minutes on it is 10:10, which leaves 1200 s to 10:30, less one.
    EXPECT_EQ(countdown.Remaining(), 1199);
}

TEST(CountToAClockTimeKept, AKeptClockTimeThatIsNoneIsTheDesignedError)
{
    // The rig is built outside the try block, so the error has to come from Start and not from
    // loading the file.
    TClockTimeRig rig(DesignedFile + "[more]\r\nuntil=25:00\r\n");
    try {
        rig.countdown.Start();
        FAIL() << "started";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'25:00' is not a valid integer value");
    }
    EXPECT_FALSE(rig.view.ticking);
}

} // namespace
