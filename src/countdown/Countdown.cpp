#include "Countdown.h"

#include "ClockText.h"
#include "IntegerText.h"
#include "SettingsStore.h"

TCountdown::TCountdown(TCountdownView& view, TSettingsStore* settings) : view_(view), settings_(settings) {}

void TCountdown::Start()
{
    const std::string stored =
        settings_ ? settings_->ReadString(SettingsKeys::Section, SettingsKeys::Time, "") : std::string();
    if (!stored.empty())
        durationText_ = stored;
    if (!durationText_.empty())
        remaining_ = ParseInteger(durationText_);
    if (remaining_ < 0)
        view_.ShowOptions();
    else
        view_.SetTicking(true);
}

void TCountdown::Stop()
{
    view_.SetTicking(false);
    view_.SetBigText(CountdownTexts::EndMarker);
    view_.SetClockText(CountdownTexts::IdleClock);
    remaining_ = Idle;
}

void TCountdown::Tick()
{
    view_.SetClockText(ClockText(remaining_));
    view_.SetBigText(std::to_string(remaining_));
    if (remaining_ == 0)
        view_.SetBigText(CountdownTexts::EndMarker);

    const std::int32_t threshold = view_.Threshold();
    if (threshold < remaining_ && view_.AlwaysSound())
        view_.PlayCue(TCue::TickCue);
    if (static_cast<std::int64_t>(remaining_) < static_cast<std::int64_t>(threshold) + 1)
        view_.PlayCue(TCue::LastSecondsCue);
    if (remaining_ == 0) {
        view_.SetTicking(false);
        view_.PlayCue(TCue::EndCue);
    }
    --remaining_;
}
