/*
 * Holds the list of durations and turns a selected or typed text into a running count. Apply looks
 * the text up in the list, while ApplyCustom goes straight to SetCustom; both end in
 * RememberAndStart, which names the duration, saves it, hides the options and starts the count.
 * clockTime_ links the two halves: when set, the clock time is saved and named instead of the
 * seconds.
 */
#include "countdown/DurationChoices.h"

#include "countdown/ClockTime.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/Countdown.h"
#include "countdown/IntegerText.h"
#include "settings/SettingsStore.h"

namespace {
const char* const CustomCaption = "自定义时间";
const char* const CustomPrompt = "倒计时多少秒？";
const char* const CustomFallback = "60";
}

const std::vector<TDurationChoice>& DurationChoices()
{
    static const std::vector<TDurationChoice> choices = {
        {"倒计时30秒", 30},     {"倒计时60秒", 60},     {"倒计时2分钟", 120},          {"倒计时3分钟", 180},
        {"倒计时5分钟", 300},   {"倒计时10分钟", 600},  {"倒计时20分钟", 1200},        {"倒计时30分钟", 1800},
        {"倒计时45分钟", 2700}, {"倒计时60分钟", 3600}, {CustomCaption, std::nullopt},
    };
    return choices;
}

TDurationApply::TDurationApply(TCountdown& countdown, TSettingsStore* settings, TDurationHost& host)
    : countdown_(countdown), settings_(settings), host_(host)
{
}

const TDurationChoice* FindDurationChoice(const std::string& text)
{
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.text == text)
            return &choice;
    // A found entry points into the function's static list, so it stays valid while the program
    // runs.
    return nullptr;
}

void TDurationApply::Apply(const std::string& selectedText)
{
    // A text that is none of the list's keeps the seconds there were.
    if (const TDurationChoice* choice = FindDurationChoice(selectedText)) {
        if (choice->seconds) {
            countdown_.SetRemaining(*choice->seconds);
            clockTime_.reset();
        } else {
            SetCustom(host_.InputBox(CustomCaption, CustomPrompt, ""));
        }
    }
    RememberAndStart();
}

void TDurationApply::ApplyCustom(const std::string& typedSeconds)
{
    SetCustom(typedSeconds);
    RememberAndStart();
}

void TDurationApply::SetCustom(std::string typedSeconds)
{
    // A cancelled dialog ends here too, since it returns the empty initial text, and so counts 60
    // seconds.
    if (typedSeconds.empty())
        typedSeconds = CustomFallback;
    if (!IsClockTime(typedSeconds)) {
        countdown_.SetRemaining(ParseInteger(typedSeconds));
        clockTime_.reset();
        return;
    }
    // Refused here when it has passed, before anything is kept.
    const std::string clockTime = ClockTimeText(ParseClockTime(typedSeconds));
    // clockTime_ is set last, so a time that SecondsOf refuses by throwing leaves the former
    // choice in place.
    countdown_.SetRemaining(countdown_.SecondsOf(clockTime));
    clockTime_ = clockTime;
}

void TDurationApply::RememberAndStart()
{
    // Remaining is read before Start, while it still holds the full duration.
    const std::string duration = clockTime_ ? *clockTime_ : std::to_string(countdown_.Remaining());
    countdown_.SetDurationText(duration);
    // A failed save throws here, so the options stay open and the count is not started, though its
    // seconds and duration text are already set.
    if (settings_)
        Remember(duration);
    host_.HideOptions();
    countdown_.Start();
}

void TDurationApply::Remember(const std::string& duration)
{
    if (clockTime_) {
        settings_->WriteString(CountOptionKeys::Section, CountOptionKeys::Until, duration);
        return;
    }
    // Seconds again: the clock time goes first, so a refused write leaves
    // the kept seconds of before rather than the clock time.
    if (!settings_->ReadString(CountOptionKeys::Section, CountOptionKeys::Until, "").empty())
        settings_->WriteString(CountOptionKeys::Section, CountOptionKeys::Until, "");
    settings_->WriteString(SettingsKeys::Section, SettingsKeys::Time, duration);
}
