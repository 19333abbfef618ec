#include "countdown/Countdown.h"

#include <algorithm>
#include <limits>

#include "countdown/ClockText.h"
#include "countdown/ClockTime.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/DigitsText.h"
#include "countdown/IntegerText.h"
#include "countdown/TimesLine.h"
#include "settings/SettingsStore.h"

using namespace std::chrono_literals;

namespace {

// The count is a 32-bit number that wraps like one (-2147483648 - 1 is
// 2147483647), computed without overflowing.
std::int32_t Wrap32(std::int64_t value)
{
    constexpr std::int64_t Span = std::int64_t{1} << 32;
    constexpr std::int64_t Half = std::int64_t{1} << 31;
    std::int64_t wrapped = (value + Half) % Span;
    if (wrapped < 0)
        wrapped += Span;
    return static_cast<std::int32_t>(wrapped - Half);
}

} // namespace

TCountdown::TCountdown(TCountdownView& view, TSettingsStore* settings, const TClock& clock, const TWallClock& wall)
    : view_(view), settings_(settings), clock_(clock), wall_(wall)
{
}

void TCountdown::Start()
{
    ReadStoredDuration();
    const bool fresh = !Running();
    const TClock::Instant now = clock_.Now();
    // The count starts when its first number shows, at the next tick: a
    // second from now, or on the running count's phase.
    const TClock::Instant firstNumber = (fresh ? now : anchor_ + std::chrono::seconds(secondsCounted_)) + 1s;
    const std::int64_t wallNow = wall_.NowUtcMs();
    const std::int64_t firstNumberUtcMs =
        wallNow + std::chrono::duration_cast<std::chrono::milliseconds>(firstNumber - now).count();
    if (!durationText_.empty())
        remaining_ = DurationSeconds(durationText_, wall_, wallNow, firstNumberUtcMs);
    if (remaining_ < 0) {
        view_.ShowOptions();
        // A count that goes on below zero sounds from its next tick.
        UpdateSoundReady(phase_ == TCountPhase::Counting && CuesComing(view_.Threshold()));
        return;
    }
    // A held count starts again as an idle one: from now.
    if (fresh) {
        anchor_ = now;
        secondsCounted_ = 0;
    }
    wallReferenceMs_ = wallNow;
    bootReference_ = now;
    times_ = TCountTimes{firstNumberUtcMs, remaining_, 0, std::nullopt};
    TellState(TCountPhase::Counting, -1);
    view_.SetTicking(true);
    UpdateSoundReady(CuesComing(view_.Threshold()));
}

void TCountdown::ReadStoredDuration()
{
    if (!settings_)
        return;
    const std::string stored = settings_->ReadString(SettingsKeys::Section, SettingsKeys::Time, "");
    if (!stored.empty())
        durationText_ = stored;
    const std::string until = settings_->ReadString(CountOptionKeys::Section, CountOptionKeys::Until, "");
    if (!until.empty())
        durationText_ = until;
}

std::int32_t TCountdown::SecondsOf(const std::string& durationText) const
{
    const std::int64_t now = wall_.NowUtcMs();
    return DurationSeconds(durationText, wall_, now, now + 1000);
}

void TCountdown::Stop()
{
    view_.SetTicking(false);
    view_.SetBigText(CountdownTexts::EndMarker);
    view_.SetClockText(CountdownTexts::IdleClock);
    remaining_ = Idle;
    times_.reset();
    TellState(TCountPhase::Idle, -1);
    UpdateSoundReady(false);
}

void TCountdown::PauseOrResume()
{
    if (Running()) {
        resumeTo_ = phase_;
        HoldTimes();
        TellState(TCountPhase::Paused, stage_);
        view_.SetTicking(false);
        UpdateSoundReady(false);
    } else if (phase_ == TCountPhase::Paused) {
        // The seconds counted so far end now: the next is due a second on.
        anchor_ = clock_.Now() - std::chrono::seconds(secondsCounted_);
        ResumeTimes();
        TellState(resumeTo_, stage_);
        view_.SetTicking(true);
        UpdateSoundReady(phase_ == TCountPhase::Counting && CuesComing(view_.Threshold()));
    }
}

bool TCountdown::Restore(const TCountTimes& times, const std::string& durationText)
{
    const std::int64_t now = wall_.NowUtcMs();
    const std::int64_t left = EndUtcMs(times, now) - now;
    // Further away than any count can be is no count of ours.
    constexpr std::int64_t Longest = std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1000;
    if (left <= 0 || left > Longest)
        return false;
    durationText_ = durationText;
    times_ = times;
    wallReferenceMs_ = now;
    bootReference_ = clock_.Now();
    // The seconds left, rounded up as the digits show them, until the
    // next tick shows one fewer.
    const auto shown = static_cast<std::int32_t>((left + 999) / 1000);
    remaining_ = shown - 1;
    view_.SetClockText(ClockText(shown));
    view_.SetBigText(DigitsText(shown, options_.digits));
    // The stage it is in was announced before the program ended: no cue again.
    const int stage = StageAt(shown);
    if (times.pausedSinceUtcMs) {
        resumeTo_ = TCountPhase::Counting;
        TellState(TCountPhase::Paused, stage);
        view_.SetTicking(false);
        UpdateSoundReady(false);
    } else {
        anchor_ = clock_.Now();
        secondsCounted_ = 0;
        TellState(TCountPhase::Counting, stage);
        view_.SetTicking(true);
        UpdateSoundReady(CuesComing(view_.Threshold()));
    }
    return true;
}

bool TCountdown::WallClockChanged() const
{
    if (!times_)
        return false;
    const std::int64_t off = wall_.NowUtcMs() - WallAt(clock_.Now());
    return off > WallClockSlackMs || off < -WallClockSlackMs;
}

std::string TCountdown::TimesLine() const
{
    // Asked at every tick: unchosen, not even the clocks are read.
    if (!times_ || options_.timesLine == TTimesLine::Off)
        return {};
    return TimesLineText({*times_, WallAt(clock_.Now()), WallClockChanged()}, options_.timesLine,
                         options_.extraPercents, wall_);
}

std::int64_t TCountdown::WallAt(TClock::Instant boot) const
{
    return wallReferenceMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(boot - bootReference_).count();
}

void TCountdown::HoldTimes()
{
    // Past the end nothing is moved by a suspend.
    if (times_ && phase_ == TCountPhase::Counting)
        times_->pausedSinceUtcMs = WallAt(clock_.Now());
}

void TCountdown::ResumeTimes()
{
    if (!times_ || !times_->pausedSinceUtcMs)
        return;
    // The end moves to where the digits will reach it: the next number a
    // second from now, so the part of a second already gone when the count
    // was held counts as held too.
    const std::int64_t end = WallAt(clock_.Now()) + (std::int64_t{remaining_} + 1) * 1000;
    times_->suspendedMs = end - times_->startUtcMs - std::int64_t{times_->durationSeconds} * 1000;
    times_->pausedSinceUtcMs.reset();
}

void TCountdown::SetOptions(TCountOptions options)
{
    std::stable_sort(options.stages.begin(), options.stages.end(),
                     [](const TWarningStage& a, const TWarningStage& b) { return a.secondsLeft > b.secondsLeft; });
    options_ = std::move(options);
    // The stages may be others now: the next tick enters the one it is in.
    if (stage_ >= 0) {
        stage_ = -1;
        view_.ShowState(State());
    }
}

TCountState TCountdown::State() const
{
    TCountState state{phase_, std::nullopt};
    if (stage_ >= 0)
        state.stage = options_.stages[static_cast<std::size_t>(stage_)];
    return state;
}

void TCountdown::ShowState(TCountPhase phase, int stage)
{
    if (phase != phase_ || stage != stage_)
        TellState(phase, stage);
}

void TCountdown::TellState(TCountPhase phase, int stage)
{
    phase_ = phase;
    stage_ = stage;
    view_.ShowState(State());
}

int TCountdown::StageAt(std::int32_t shown) const
{
    int stage = -1;
    for (std::size_t i = 0; i < options_.stages.size(); ++i)
        if (shown <= options_.stages[i].secondsLeft)
            stage = static_cast<int>(i);
    return stage;
}

void TCountdown::UpdateStage(std::int32_t shown)
{
    const int stage = StageAt(shown);
    if (stage == stage_)
        return;
    ShowState(phase_, stage);
    // Stages crossed while the window stalled are passed in silence: only
    // the one it is in now sounds.
    if (stage >= 0 && options_.stages[static_cast<std::size_t>(stage)].cue)
        view_.PlayCue(*options_.stages[static_cast<std::size_t>(stage)].cue);
}

void TCountdown::TickOvertime(std::int64_t seconds)
{
    overtime_ += seconds;
    const std::int32_t clock = static_cast<std::int32_t>(overtime_ % 86400);
    view_.SetClockText(std::string(CountdownTexts::OvertimeSign) + ClockText(clock));
    view_.SetBigText(CountdownTexts::OvertimeSign + DigitsText(overtime_, options_.digits));
}

bool TCountdown::CuesComing(std::int32_t threshold)
{
    if (view_.AlwaysSound())
        return true;
    // remaining_ is what the next tick shows, at most a second away; the
    // first cue is at the threshold's tick, or at the end for a threshold
    // below zero.
    const std::int64_t firstCued = std::max<std::int64_t>(threshold, 0);
    return static_cast<std::int64_t>(remaining_) <= firstCued + SoundReadyAhead - 1;
}

void TCountdown::UpdateSoundReady(bool ready)
{
    if (ready == soundReady_)
        return;
    soundReady_ = ready;
    view_.KeepSoundReady(ready);
}

std::int64_t TCountdown::SecondsDueNow()
{
    if (!Running())
        return 0;
    const std::int64_t due = (clock_.Now() - anchor_ + EarlyTolerance) / std::chrono::seconds(1);
    const std::int64_t seconds = due - secondsCounted_;
    if (seconds > 0)
        secondsCounted_ = due;
    return seconds;
}

void TCountdown::Tick()
{
    const std::int64_t seconds = SecondsDueNow();
    if (seconds <= 0)
        return;
    if (phase_ == TCountPhase::Overtime) {
        TickOvertime(seconds);
        return;
    }
    // The seconds missed in between are counted, not shown: a count that
    // passed its end while stalled ends now.
    std::int64_t shown = static_cast<std::int64_t>(remaining_) - (seconds - 1);
    // Seconds already past the end; overtime goes on from them.
    const std::int64_t pastEnd = remaining_ >= 0 && shown < 0 ? -shown : 0;
    if (remaining_ >= 0 && shown < 0)
        shown = 0;
    remaining_ = Wrap32(shown);

    view_.SetClockText(ClockText(remaining_));
    view_.SetBigText(DigitsText(remaining_, options_.digits));
    if (remaining_ == 0)
        view_.SetBigText(CountdownTexts::EndMarker);

    const std::int32_t threshold = view_.Threshold();
    // The plain tick is the optional sound: heard in "always" mode only.
    if (threshold < remaining_ && view_.AlwaysSound())
        view_.PlayCue(TCue::TickCue);
    // At most the threshold, the tick's test turned over, but in either mode:
    // the last seconds are always heard. Widened: the threshold may be INT32_MAX.
    if (static_cast<std::int64_t>(remaining_) < static_cast<std::int64_t>(threshold) + 1)
        view_.PlayCue(TCue::LastSecondsCue);
    UpdateStage(remaining_);
    if (remaining_ == 0) {
        if (options_.overtime) {
            overtime_ = pastEnd;
            ShowState(TCountPhase::Overtime, -1);
        } else {
            view_.SetTicking(false);
            times_.reset();
            ShowState(TCountPhase::Idle, -1);
        }
        view_.PlayCue(TCue::EndCue);
    }
    remaining_ = Wrap32(static_cast<std::int64_t>(remaining_) - 1);
    // Released after the end cue started: the sound closes once it played out.
    UpdateSoundReady(phase_ == TCountPhase::Counting && CuesComing(threshold));
}
