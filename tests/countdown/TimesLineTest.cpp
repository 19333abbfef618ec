/*
 * Drives a count with clocks moved by hand and compares the line that tells its start and its
 * ends. Each case sets options, wall clock and duration before Start, plays its steps, and reads
 * the line once after the last. Two further tests leave the count out: one parses and writes the
 * list of percents, the other checks how format and list are kept in the config file, down to its
 * bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CountActs.h"
#include "Files.h"
#include "ManualClock.h"
#include "ManualWallClock.h"
#include "RecordingView.h"
#include "TempConfig.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/Countdown.h"
#include "countdown/Errors.h"
#include "countdown/TimesLine.h"

namespace {

// A step of none sets the wall clock alone.
struct TStep {
    std::optional<TAct> act;
    std::int64_t after; // ms on both clocks, or on the wall clock alone
};

struct TLineCase {
    const char* name;
    TTimesLine format;
    // In percent of the duration; the line tells one more end for each, in this order.
    std::vector<std::int32_t> extra;
    std::vector<TStep> steps;
    const char* line;
};

// A 6300 s count started at 08:59:59, so its first number shows at 09:00:00
// and it ends at 10:45:00.
class TimesLine : public ::testing::TestWithParam<TLineCase> {
protected:
    TRecordingView view;
    TManualClock clock;
    TManualWallClock wall;
    // Declared last: members are built in this order, so the view and both clocks exist before the
    // count receives them, and they outlive it.
    TCountdown countdown{view, nullptr, clock, wall};
};

TEST_P(TimesLine, SaysTheStartAndEveryEnd)
{
    const TLineCase& c = GetParam();
    TCountOptions options;
    options.timesLine = c.format;
    options.extraPercents = c.extra;
    countdown.SetOptions(options);
    wall.SetLocal({2027, 1, 4, 8, 59, 59});
    countdown.SetDurationText("6300");
    countdown.Start();
    for (const TStep& step : c.steps) {
        // The wall clock moves on every step, the count's clock only with an act, and both before
        // the act runs. So {nullopt, 60 min} opens an hour between them, while {PauseOrResume, 0}
        // acts at the instant of the step before.
        wall.Advance(step.after);
        if (!step.act)
            continue;
        clock.Advance(std::chrono::milliseconds(step.after));
        Act(countdown, *step.act);
    }
    EXPECT_EQ(countdown.TimesLine(), c.line);
}

// In milliseconds, like TStep::after. The line in minutes drops the seconds: pauses of 5 min and
// 90 s make 390 s, told as 6 minutes, and they move 10:45:00 to 10:51:30, told as 10:51.
constexpr std::int64_t Minute = 60000;

INSTANTIATE_TEST_SUITE_P(
    TimesLine, TimesLine,
    ::testing::Values(
        TLineCase{"OffByDefault", TTimesLine::Off, {25}, {{TAct::Tick, 1000}}, ""},
        TLineCase{"InMinutes", TTimesLine::Minutes, {}, {{TAct::Tick, 1000}}, "开始 09:00  结束 10:45"},
        // 25 % of 6300 s is 26 min 15 s, 50 % 52 min 30 s.
        TLineCase{"WithExtraTime",
                  TTimesLine::Minutes,
                  {25, 50},
                  {{TAct::Tick, 1000}},
                  "开始 09:00  结束 10:45  +25% 结束 11:11  +50% 结束 11:37"},
        TLineCase{"WithSeconds",
                  TTimesLine::Seconds,
                  {25},
                  {{TAct::Tick, 1000}},
                  "开始 09:00:00  结束 10:45:00  +25% 结束 11:11:15"},
        // Held on a tick for 12 minutes: every end 12 minutes later.
        TLineCase{"ASuspendMovesEveryEnd",
                  TTimesLine::Minutes,
                  {25},
                  {{TAct::Tick, 1000}, {TAct::PauseOrResume, 0}, {TAct::PauseOrResume, 12 * Minute}},
                  "开始 09:00  结束 10:57  +25% 结束 11:23  暂停 12 分钟"},
        TLineCase{"ASuspendInProgressCountsUpToNow",
                  TTimesLine::Seconds,
                  {},
                  {{TAct::Tick, 1000}, {TAct::PauseOrResume, 0}, {TAct::Tick, 40000}},
                  "开始 09:00:00  结束 10:45:40  暂停 40 秒"},
        TLineCase{"SuspendsInWholeMinutes",
                  TTimesLine::Minutes,
                  {},
                  {{TAct::Tick, 1000},
                   {TAct::PauseOrResume, 0},
                   {TAct::PauseOrResume, 5 * Minute},
                   {TAct::Tick, 1000},
                   {TAct::PauseOrResume, 0},
                   {TAct::PauseOrResume, 90000}},
                  "开始 09:00  结束 10:51  暂停 6 分钟"},
        // The ends stay by the boot clock; the line says the clock was set.
        TLineCase{"AWallClockSetMeanwhile",
                  TTimesLine::Minutes,
                  {25},
                  {{TAct::Tick, 1000}, {std::nullopt, 60 * Minute}},
                  "开始 09:00  结束 10:45  +25% 结束 11:11  系统时间已更改"},
        TLineCase{"NoneOnceStopped", TTimesLine::Minutes, {25}, {{TAct::Tick, 1000}, {TAct::Stop, 0}}, ""}),
    [](const ::testing::TestParamInfo<TLineCase>& c) { return std::string(c.param.name); });

TEST(ExtraPercents, AreWholeNumbersFromOneToTwoHundred)
{
    EXPECT_EQ(ParseExtraPercents("25,50"), (std::vector<std::int32_t>{25, 50}));
    EXPECT_EQ(ParseExtraPercents("1, 200"), (std::vector<std::int32_t>{1, 200}));
    EXPECT_TRUE(ParseExtraPercents("").empty());
    EXPECT_EQ(ExtraPercentsText({25, 50}), "25,50");
    // 0 and 201 lie just outside the range, and 99999999999 is beyond 32 bits. A space is taken
    // after a comma but not at the end, and an empty item is refused although an empty text is a
    // valid empty list.
    for (const char* bad : {"0", "201", "25,,50", "25,", ",25", "abc", "25.5", "-25", "25 ", "99999999999"})
        EXPECT_THROW(ParseExtraPercents(bad), EConvertError) << bad;
}

TEST(ExtraPercents, AndTheLineAreKeptInMoreOnlyWhenChosen)
{
    const std::string designed = "[main]\r\ntime=60\r\n";
    TTempConfig config(designed);
    TCountOptions before = ReadCountOptions(*config.Store());
    EXPECT_EQ(before.timesLine, TTimesLine::Off);
    // Nothing differs between the two, so the file must keep its bytes and gain no [more] section
    // for the defaults.
    WriteCountOptions(*config.Store(), before, before);
    EXPECT_EQ(FileBytes(config.Path()), designed);

    TCountOptions after = before;
    after.timesLine = TTimesLine::Seconds;
    after.extraPercents = {25, 50};
    WriteCountOptions(*config.Store(), before, after);
    EXPECT_EQ(FileBytes(config.Path()), designed + "[more]\r\nline=2\r\nextra=25,50\r\n");
    const TCountOptions read = ReadCountOptions(*config.Store());
    EXPECT_EQ(read.timesLine, TTimesLine::Seconds);
    EXPECT_EQ(read.extraPercents, after.extraPercents);

    // A bad value throws rather than falling back to the default: an unknown format number, a
    // letter for a number, a percent below 1, a wrong separator.
    for (const char* file :
         {"[more]\r\nline=3\r\n", "[more]\r\nline=x\r\n", "[more]\r\nextra=0\r\n", "[more]\r\nextra=25;50\r\n"}) {
        TTempConfig bad(file);
        EXPECT_THROW(ReadCountOptions(*bad.Store()), EConvertError) << file;
    }
}

} // namespace
