/*
 * Follows a chosen entry from its text to a running count: the text becomes seconds, the seconds
 * become the countdown's duration and are saved under "time", and only after that are the options
 * hidden and the count started. An error stops this chain where it occurs, so the tests read the
 * config, the host's hidden counter and the view's ticking flag to see how far an apply got.
 * TScriptedHost stands in for the dialog and TManualClock for passing time.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "ManualClock.h"
#include "RecordingView.h"
#include "TempConfig.h"
#include "countdown/Countdown.h"
#include "countdown/DurationChoices.h"
#include "countdown/Errors.h"

namespace {

// Answers the text dialog from a script and records what the window saw.
class TScriptedHost : public TDurationHost {
public:
    std::deque<std::string> answers;
    std::vector<std::string> asked;
    int hidden = 0;

    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override
    {
        asked.push_back(caption + "|" + prompt + "|" + initial);
        // Handing back the initial text is how a cancelled dialog looks to the caller, so an empty
        // script tests cancelling.
        if (answers.empty())
            return initial; // cancelled
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void HideOptions() override { ++hidden; }
};

// A count with its config.ini and the dialog's script, ready to apply.
struct TApplyRig {
    explicit TApplyRig(const char* ini) : config(ini) {}
    // Members are built in this order: config opens its store before countdown and apply take the
    // pointer, and view, clock and host exist before they are passed on.
    TTempConfig config;
    TRecordingView view;
    TManualClock clock;
    TCountdown countdown{view, config.Store(), clock};
    TScriptedHost host;
    TDurationApply apply{countdown, config.Store(), host};
};

struct DurationApply : ::testing::Test, TApplyRig {
    // The file has no time key, so Read("time") gives "<missing>" until an apply stores something.
    DurationApply() : TApplyRig("[main]\r\ntitle=T\r\n") {}
};

TEST_F(DurationApply, EveryPresetIsStoredAndStarted)
{
    const std::pair<const char*, std::int32_t> presets[] = {
        {"倒计时30秒", 30},     {"倒计时60秒", 60},     {"倒计时2分钟", 120},   {"倒计时3分钟", 180},
        {"倒计时5分钟", 300},   {"倒计时10分钟", 600},  {"倒计时20分钟", 1200}, {"倒计时30分钟", 1800},
        {"倒计时45分钟", 2700}, {"倒计时60分钟", 3600},
    };
    // The presets share one rig, so from the second on each apply replaces the duration of a count
    // already under way.
    for (const auto& [text, seconds] : presets) {
        apply.Apply(text);
        EXPECT_EQ(countdown.Remaining(), seconds) << text;
        EXPECT_EQ(countdown.DurationText(), std::to_string(seconds));
        EXPECT_EQ(config.Read("time"), std::to_string(seconds));
    }
    EXPECT_EQ(host.hidden, 10);
    EXPECT_TRUE(view.ticking);
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(DurationApply, TheListOffersThePresetsThenTheCustomEntry)
{
    const auto& choices = DurationChoices();
    ASSERT_EQ(choices.size(), 11u);
    EXPECT_EQ(choices.front().text, "倒计时30秒");
    EXPECT_EQ(choices.back().text, "自定义时间");
    EXPECT_FALSE(choices.back().seconds.has_value());
}

TEST_F(DurationApply, CustomAsksAndFallsBackToSixtyWhenEmptyOrCancelled)
{
    // In the answers, {""} confirms an empty text, while {} leaves the script empty and so
    // cancels; the box opens with an empty text, so both give 60. "0" is a real answer and stays
    // 0. The parsed number is stored, not the text, so " 15" is saved as "15".
    const std::pair<std::vector<std::string>, std::int32_t> cases[] = {
        {{"90"}, 90}, {{""}, 60}, {{}, 60}, {{"0"}, 0}, {{" 15"}, 15},
    };
    for (const auto& [answers, seconds] : cases) {
        host.answers.assign(answers.begin(), answers.end());
        apply.Apply("自定义时间");
        EXPECT_EQ(countdown.Remaining(), seconds);
        EXPECT_EQ(config.Read("time"), std::to_string(seconds));
    }
    EXPECT_EQ(host.asked.front(), "自定义时间|倒计时多少秒？|");
}

TEST_F(DurationApply, ACustomTextThatIsNoNumberStoresNothingAndKeepsThePanel)
{
    countdown.SetRemaining(42);
    host.answers = {"五分钟"};
    // The text is parsed before the count, the file or the panel is touched, so the 42 survives
    // the error.
    EXPECT_THROW(apply.Apply("自定义时间"), EConvertError);
    EXPECT_EQ(countdown.Remaining(), 42);
    EXPECT_EQ(config.Read("time"), "<missing>");
    EXPECT_EQ(host.hidden, 0);
    EXPECT_FALSE(view.ticking);
}

// The remote control types the seconds itself; what follows must be what
// the dialog's answer would have done, error included.
TEST(DurationApplyCustom, SecondsTypedAheadGoWhereTheDialogsAnswerGoes)
{
    for (const char* typed : {"90", "", " 15", "-5", "0", "五分钟", "99999999999"}) {
        // Two fresh rigs per text, so neither run sees the other's file or count; the stored 42
        // shows through when a run saves nothing.
        struct TRun : TApplyRig {
            TRun() : TApplyRig("[main]\r\ntime=42\r\n") {}
            std::string error;
        } viaDialog, typedAhead;
        viaDialog.host.answers = {typed};
        const auto run = [](TRun& r, const std::function<void()>& apply) {
            try {
                apply();
            } catch (const EConvertError& e) {
                r.error = e.what();
            }
        };
        run(viaDialog, [&] { viaDialog.apply.Apply("自定义时间"); });
        run(typedAhead, [&] { typedAhead.apply.ApplyCustom(typed); });
        EXPECT_TRUE(typedAhead.host.asked.empty()) << typed;
        EXPECT_EQ(typedAhead.error, viaDialog.error) << typed;
        EXPECT_EQ(typedAhead.countdown.Remaining(), viaDialog.countdown.Remaining()) << typed;
        EXPECT_EQ(typedAhead.config.Read("time"), viaDialog.config.Read("time")) << typed;
        EXPECT_EQ(typedAhead.host.hidden, viaDialog.host.hidden) << typed;
        EXPECT_EQ(typedAhead.view.ticking, viaDialog.view.ticking) << typed;
    }
}

TEST_F(DurationApply, ANegativeCustomDurationIsStoredAndReopensTheOptions)
{
    host.answers = {"-5"};
    apply.Apply("自定义时间");
    EXPECT_EQ(config.Read("time"), "-5");
    EXPECT_EQ(view.Take().back(), "show options");
    EXPECT_FALSE(view.ticking);
}

TEST_F(DurationApply, NoSelectionWhileIdleStoresMinusOneAndReopensTheOptions)
{
    // With nothing selected the current Remaining() is applied; while idle that is -1, which is
    // saved and, being negative, opens the options instead of counting.
    apply.Apply("");
    EXPECT_EQ(config.Read("time"), "-1");
    EXPECT_EQ(host.hidden, 1);
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"show options"}));
}

TEST_F(DurationApply, NoSelectionDuringACountKeepsCountingFromTheCurrentSecond)
{
    apply.Apply("倒计时30秒");
    for (int i = 0; i < 5; ++i) {
        clock.Advance(std::chrono::seconds(1));
        countdown.Tick();
    }
    apply.Apply("");
    // Five ticks showed 30 to 26, so 25 is the second still to come.
    EXPECT_EQ(countdown.Remaining(), 25);
    EXPECT_EQ(config.Read("time"), "25");
    EXPECT_TRUE(view.ticking);
}

TEST_F(DurationApply, AFailedSaveKeepsTheDurationButNeitherHidesNorStarts)
{
    // A folder where the file was makes every write fail, also for root.
    std::filesystem::remove(config.Path());
    std::filesystem::create_directory(config.Path());
    EXPECT_THROW(apply.Apply("倒计时5分钟"), ESettingsWriteError);
    // The duration is set before the save, so the 300 stays when the write throws; hiding and
    // starting come after it and are not reached.
    EXPECT_EQ(countdown.Remaining(), 300);
    EXPECT_EQ(countdown.DurationText(), "300");
    EXPECT_EQ(host.hidden, 0);
    EXPECT_FALSE(view.ticking);
}

TEST(DurationApplyWithoutConfig, CountsTheChosenDurationWithoutWritingAnything)
{
    TRecordingView view;
    TCountdown countdown(view, nullptr);
    TScriptedHost host;
    TDurationApply apply(countdown, nullptr, host);
    apply.Apply("倒计时2分钟");
    EXPECT_EQ(countdown.Remaining(), 120);
    EXPECT_TRUE(view.ticking);
    countdown.Tick();
    countdown.Start(); // a later start uses the remembered duration
    EXPECT_EQ(countdown.Remaining(), 120);
}

} // namespace
