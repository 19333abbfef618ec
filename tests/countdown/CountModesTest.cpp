/*
 * Drives a countdown step by step on a manual clock and compares what its window was told with
 * tables. A row of the mode table gives a duration, a threshold, options and steps; the test sets
 * the threshold and options, starts the count, then plays the steps, advancing the clock before
 * each act. The state tests use the same fixture but look at the phases and stages the view was
 * told and at whether it holds the sound. The last test checks how seconds are written as digits.
 */
#include <gtest/gtest.h>

#include "CountActs.h"
#include "CountFixture.h"
#include "countdown/DigitsText.h"

namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// Written as 0xRRGGBB: 0xFF8000 is full red, half green and no blue.
constexpr std::uint32_t Orange = 0xFF8000;
constexpr std::uint32_t Red = 0xFF0000;

// What a person does, how long after the step before it, and what the
// window is told then.
struct TStep {
    TAct act;
    // For the first step this runs from the start, since StartWith leaves the clock where it is.
    // The first number is due 1000 ms after the start.
    std::chrono::milliseconds after;
    // Compared whole and in order, so a missing, extra or swapped event fails the step; {} says
    // the window must be told nothing at all.
    Events expected;
};

struct TModeCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters and digits.
    const char* name;
    std::int32_t duration;
    // The last-seconds cue sounds at numbers up to and including this one: 5 sounds it at 2, 1 and
    // 0, and 0 only at zero. With -1 it stays silent even at zero.
    std::int32_t threshold;
    // {} leaves the defaults: plain seconds, no stages, and a count that stops at zero.
    TCountOptions options;
    std::vector<TStep> steps;
};

// Filled by position, so a member added or moved in TCountOptions changes what these values set.
// The first is the overtime switch, the third the stages.
const TCountOptions Overtime{true, TDigitsFormat::Seconds, {}, TTimesLine::Off, {}};
// The two stages have different cues so that a row can tell which one sounded. At 2 left both
// limits are met and the smaller one wins, giving "cue end" and not "cue tick". In rows with these
// options "cue end" therefore marks the 3-second stage, while the count goes on.
const TCountOptions Stages{false,
                           TDigitsFormat::Seconds,
                           {{3, Red, TCue::EndCue, "3 left"}, {6, Orange, TCue::TickCue, "6 left"}},
                           TTimesLine::Off,
                           {}};

// Joins the shared count fixture with googletest's parameter access, which TEST_P needs; the
// fixture already derives from ::testing::Test.
class CountModes : public TCountFixture, public ::testing::WithParamInterface<TModeCase> {
protected:
    // Plays one step and returns only what that step told, because Take was also called after the
    // step before it, or by StartWith.
    Events Do(const TStep& step)
    {
        // The clock moves first, so the act happens at the end of the wait. The wait brings no
        // tick of its own: a tick comes only from a step that asks for one.
        clock.Advance(step.after);
        Act(countdown, step.act);
        return view.Take();
    }
};

TEST_P(CountModes, ShowAndSoundAsAPersonMeetsThem)
{
    const TModeCase& c = GetParam();
    // Threshold and options must be set before the start, which can already act on them: a short
    // count asks for the sound before its first tick.
    view.threshold = c.threshold;
    countdown.SetOptions(c.options);
    StartWith(c.duration);
    // EXPECT rather than ASSERT lets the later steps run after a mismatch, and the index tells
    // which step of the row differed.
    for (std::size_t i = 0; i < c.steps.size(); ++i)
        EXPECT_EQ(Do(c.steps[i]), c.steps[i].expected) << "step " << i;
}

// OvertimeAcrossAStall: 3 is due at 1 s and 0 at 4 s; the late tick at 6 s still shows zero and
// sounds the end, and the one at 7 s shows +3. ResumeOneSecondAfter: the resume at 6.7 s makes 9
// due at 7.7 s, so the tick at 7.6 s shows nothing. A start while counting keeps the old phase, so
// its first number can come after 500 ms; a start from a pause waits the full 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    CountModes, CountModes,
    ::testing::Values(
        // A tick already on its way when the count is held counts nothing.
        TModeCase{"PauseAcrossATick",
                  10,
                  -1,
                  {},
                  {{TAct::Tick, 1000ms, {"clock 00:00:10", "big 10"}},
                   {TAct::PauseOrResume, 300ms, {"ticking off"}},
                   {TAct::Tick, 700ms, {}},
                   {TAct::Tick, 5000ms, {}}}},
        // The next tick is a second after the resume, not on the old phase.
        TModeCase{"ResumeOneSecondAfter",
                  10,
                  -1,
                  {},
                  {{TAct::Tick, 1000ms, {"clock 00:00:10", "big 10"}},
                   {TAct::PauseOrResume, 300ms, {"ticking off"}},
                   {TAct::PauseOrResume, 5400ms, {"ticking on"}},
                   {TAct::Tick, 900ms, {}},
                   {TAct::Tick, 100ms, {"clock 00:00:09", "big 9"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:08", "big 8"}}}},
        // From the held seconds, with the designed last-seconds cue.
        TModeCase{
            "ResumeInTheLastSecondsBeeps",
            2,
            5,
            {},
            {{TAct::Tick, 1000ms, {"clock 00:00:02", "big 2", "cue last"}},
             {TAct::PauseOrResume, 500ms, {"ticking off"}},
             {TAct::PauseOrResume, 60000ms, {"ticking on"}},
             {TAct::Tick, 1000ms, {"clock 00:00:01", "big 1", "cue last"}},
             {TAct::Tick, 1000ms, {"clock 00:00:00", "big 0", "big 〇", "cue last", "ticking off", "cue end"}}}},
        TModeCase{"RestartMidPauseStartsFromNow",
                  10,
                  -1,
                  {},
                  {{TAct::Tick, 1000ms, {"clock 00:00:10", "big 10"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:09", "big 9"}},
                   {TAct::PauseOrResume, 200ms, {"ticking off"}},
                   {TAct::Start, 3400ms, {"ticking on"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:10", "big 10"}}}},
        TModeCase{"StopMidPauseStopsAsDesigned",
                  10,
                  -1,
                  {},
                  {{TAct::Tick, 1000ms, {"clock 00:00:10", "big 10"}},
                   {TAct::PauseOrResume, 200ms, {"ticking off"}},
                   {TAct::Stop, 1000ms, {"ticking off", "big 〇", "clock 00:00:00"}},
                   {TAct::PauseOrResume, 1000ms, {}},
                   {TAct::Tick, 1000ms, {}}}},
        // The end as designed, but the timer goes on and counts up.
        TModeCase{"OvertimeCountsUpFromTheEnd",
                  1,
                  0,
                  Overtime,
                  {{TAct::Tick, 1000ms, {"clock 00:00:01", "big 1"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:00", "big 0", "big 〇", "cue last", "cue end"}},
                   {TAct::Tick, 1000ms, {"clock +00:00:01", "big +1"}},
                   {TAct::Tick, 1000ms, {"clock +00:00:02", "big +2"}},
                   {TAct::PauseOrResume, 500ms, {"ticking off"}},
                   {TAct::PauseOrResume, 9000ms, {"ticking on"}},
                   {TAct::Tick, 1000ms, {"clock +00:00:03", "big +3"}},
                   {TAct::Stop, 100ms, {"ticking off", "big 〇", "clock 00:00:00"}},
                   {TAct::Tick, 900ms, {}}}},
        // A stall across the end: the end once, then the true time past it.
        TModeCase{"OvertimeAcrossAStall",
                  3,
                  -1,
                  Overtime,
                  {{TAct::Tick, 6000ms, {"clock 00:00:00", "big 0", "big 〇", "cue end"}},
                   {TAct::Tick, 1000ms, {"clock +00:00:03", "big +3"}},
                   {TAct::Tick, 4000ms, {"clock +00:00:07", "big +7"}}}},
        TModeCase{"OvertimeRestartsOnStart",
                  0,
                  -1,
                  Overtime,
                  {{TAct::Tick, 1000ms, {"clock 00:00:00", "big 0", "big 〇", "cue end"}},
                   {TAct::Tick, 1000ms, {"clock +00:00:01", "big +1"}},
                   {TAct::Start, 300ms, {"ticking on"}},
                   {TAct::Tick, 700ms, {"clock 00:00:00", "big 0", "big 〇", "cue end"}}}},
        TModeCase{"OvertimeInMinutes",
                  0,
                  -1,
                  {true, TDigitsFormat::MinutesSeconds, {}, TTimesLine::Off, {}},
                  {{TAct::Tick, 1000ms, {"clock 00:00:00", "big 0:00", "big 〇", "cue end"}},
                   {TAct::Tick, 42000ms, {"clock +00:00:42", "big +0:42"}}}},
        // Each stage sounds once, at its first second, beside the designed cues.
        TModeCase{"StagesSoundOnceEach",
                  7,
                  1,
                  Stages,
                  {{TAct::Tick, 1000ms, {"clock 00:00:07", "big 7"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:06", "big 6", "cue tick"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:05", "big 5"}},
                   {TAct::Tick, 2000ms, {"clock 00:00:03", "big 3", "cue end"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:02", "big 2"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:01", "big 1", "cue last"}}}},
        // Both stages passed in one stalled tick: only the one it is in sounds.
        TModeCase{"StagesCrossedInAStallSoundOnce",
                  9,
                  -1,
                  Stages,
                  {{TAct::Tick, 1000ms, {"clock 00:00:09", "big 9"}},
                   {TAct::Tick, 7000ms, {"clock 00:00:02", "big 2", "cue end"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:01", "big 1"}}}},
        // A count that starts inside a stage enters it at its first tick; a
        // restart enters it again.
        TModeCase{"AStartInsideAStageSoundsItAtTheFirstTick",
                  4,
                  -1,
                  Stages,
                  {{TAct::Tick, 1000ms, {"clock 00:00:04", "big 4", "cue tick"}},
                   {TAct::Tick, 1000ms, {"clock 00:00:03", "big 3", "cue end"}},
                   {TAct::Start, 500ms, {"ticking on"}},
                   {TAct::Tick, 500ms, {"clock 00:00:04", "big 4", "cue tick"}}}},
        TModeCase{"MinutesAndHours",
                  3600,
                  -1,
                  {false, TDigitsFormat::HoursMinutesSeconds, {}, TTimesLine::Off, {}},
                  {{TAct::Tick, 1000ms, {"clock 01:00:00", "big 1:00:00"}},
                   {TAct::Tick, 1000ms, {"clock 00:59:59", "big 0:59:59"}}}}),
    [](const ::testing::TestParamInfo<TModeCase>& c) { return std::string(c.param.name); });

// Adds nothing to the fixture but a suite name; each test still gets a fresh view, clock and
// count.
struct CountState : TCountFixture {};

// Seven seconds under Stages gives five states: the start, the entry into "6 left" at the second
// tick, the pause, the resume and the stop. The ticks showing 7 and 5 change neither phase nor
// stage, so they add none.
TEST_F(CountState, PhasesAndStagesAreToldOnceEachChange)
{
    view.threshold = -1;
    countdown.SetOptions(Stages);
    StartWith(7);
    TickAfter(1s);
    TickAfter(1s); // into "6 left"
    countdown.PauseOrResume();
    countdown.PauseOrResume();
    TickAfter(1s);
    countdown.Stop();
    std::vector<std::pair<TCountPhase, std::string>> told;
    // Take empties the events but not these states, so the one from the start is still here. An
    // empty text stands for no stage.
    for (const TCountState& state : view.states)
        told.emplace_back(state.phase, state.stage ? state.stage->text : "");
    EXPECT_EQ(told, (std::vector<std::pair<TCountPhase, std::string>>{{TCountPhase::Counting, ""},
                                                                      {TCountPhase::Counting, "6 left"},
                                                                      {TCountPhase::Paused, "6 left"},
                                                                      {TCountPhase::Counting, "6 left"},
                                                                      {TCountPhase::Idle, ""}}));
    EXPECT_EQ(countdown.State().phase, TCountPhase::Idle);
}

// With a threshold of 10 the whole 5-second count lies in its last seconds, so the sound is wanted
// from the start, before any tick.
TEST_F(CountState, AHeldCountReleasesTheSoundAndAResumeAsksAgain)
{
    view.threshold = 10;
    StartWith(5);
    // Without this, the check after the pause could pass on a sound that was never asked for.
    ASSERT_TRUE(view.soundReady);
    countdown.PauseOrResume();
    EXPECT_FALSE(view.soundReady);
    countdown.PauseOrResume();
    EXPECT_TRUE(view.soundReady);
}

// The first tick shows 1, the second shows 0 and sounds the end. From then on the sound is given
// back although the ticking goes on, and the phase is Overtime already at zero, before +1 shows.
TEST_F(CountState, OvertimeReleasesTheSoundAfterTheEndCue)
{
    view.threshold = 10;
    countdown.SetOptions(Overtime);
    StartWith(1);
    TickAfter(1s);
    TickAfter(1s);
    EXPECT_FALSE(view.soundReady);
    EXPECT_TRUE(view.ticking);
    EXPECT_EQ(countdown.State().phase, TCountPhase::Overtime);
}

// The count was never started, so a pause has nothing to hold and must not reach the window.
TEST_F(CountState, APauseWhileIdleDoesNothing)
{
    countdown.PauseOrResume();
    EXPECT_TRUE(view.Take().empty());
    EXPECT_EQ(countdown.State().phase, TCountPhase::Idle);
}

// The largest unit is not wrapped: 3600 s in minutes is 60:00, and 90061 s is 25 hours, 1 minute
// and 1 second. Smaller units are padded to two digits, and a minus sign stands once, in front.
// The last row is the lowest 32-bit value, whose magnitude does not fit a signed 32-bit integer:
// 596523 h, 14 min and 8 s.
TEST(DigitsText, WritesSecondsMinutesAndHours)
{
    struct TCase {
        std::int64_t seconds;
        TDigitsFormat format;
        const char* text;
    };
    const TCase cases[] = {
        {2700, TDigitsFormat::Seconds, "2700"},
        {2700, TDigitsFormat::MinutesSeconds, "45:00"},
        {299, TDigitsFormat::MinutesSeconds, "4:59"},
        {9, TDigitsFormat::MinutesSeconds, "0:09"},
        {3600, TDigitsFormat::MinutesSeconds, "60:00"},
        {3600, TDigitsFormat::HoursMinutesSeconds, "1:00:00"},
        {90061, TDigitsFormat::HoursMinutesSeconds, "25:01:01"},
        {-61, TDigitsFormat::MinutesSeconds, "-1:01"},
        {-2147483648LL, TDigitsFormat::HoursMinutesSeconds, "-596523:14:08"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DigitsText(c.seconds, c.format), c.text) << c.seconds;
}

} // namespace
