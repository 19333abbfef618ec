#pragma once

#include <cstdint>
#include <string>

#include "countdown/Clock.h"
#include "countdown/CountState.h"
#include "countdown/CountTimes.h"
#include "countdown/CountdownView.h"
#include "countdown/WallClock.h"

class TSettingsStore;

// The state of the count and its three rules: start, stop and the tick.
// A count is measured on the clock from its start, not by the number of
// ticks: a tick that comes late (a stalled window, a machine that slept)
// shows the second that is due then. Beyond those rules, and only when
// chosen (TCountOptions): a pause, counting on past the end, warning stages
// and the digits in minutes. The wall clock only says when, in people's
// time, the count started and ends (Times()); it is never counted on.
class TCountdown {
public:
    // settings may be null: there is no config.ini in this run.
    TCountdown(TCountdownView& view, TSettingsStore* settings, const TClock& clock = BootClock(),
               const TWallClock& wall = SystemWallClock());

    // Begins again from the configured duration; opens the options when
    // there is none. A start during a count keeps its seconds' phase.
    // Throws EConvertError for a duration that is no number, or a clock
    // time that has passed today.
    void Start();
    void Stop();
    // Meant to come at start + k seconds; counts every second due since
    // the last one, shows and sounds only the latest.
    void Tick();
    // Holds a running count, or goes on with a held one: its next tick one
    // second after this. Nothing while idle.
    void PauseOrResume();
    // Goes on with a count that outlived the program: the seconds its end
    // is away by the wall clock, held when it was held, ticking from now.
    // Returns false and changes nothing when that end has passed.
    bool Restore(const TCountTimes& times, const std::string& durationText);

    // Apply from the next tick; stages may come in any order.
    void SetOptions(TCountOptions options);
    TCountState State() const;
    // The count's start and end on the wall clock; none while idle.
    const std::optional<TCountTimes>& Times() const { return times_; }
    // The wall clock was set since the count began: it is no longer where
    // the boot clock says it should be.
    bool WallClockChanged() const;
    // The line of the count's start and end as the options ask for it
    // (TimesLine.h); empty when it is off or there is no count.
    std::string TimesLine() const;

    std::int32_t Remaining() const { return remaining_; }
    void SetRemaining(std::int32_t seconds) { remaining_ = seconds; }
    const std::string& DurationText() const { return durationText_; }
    // The seconds a count started now would take for that duration (a
    // number, or a clock time today); throws as Start does.
    std::int32_t SecondsOf(const std::string& durationText) const;
    void SetDurationText(const std::string& text) { durationText_ = text; }

    static constexpr std::int32_t Idle = -1;
    // A tick this much before its second still counts it: timers on another
    // clock or with a coarse grain may fire a little early.
    static constexpr std::chrono::milliseconds EarlyTolerance{50};
    // The sound is asked to be ready this many seconds before the first cue
    // of the last seconds (or the end): a projector's HDMI or a Bluetooth
    // speaker takes over a second to wake. A count that starts closer to its
    // first cue asks at once.
    static constexpr std::int32_t SoundReadyAhead = 2;
    // A wall clock this far from the boot clock's reckoning was set by
    // someone (or synchronised); less is the drift between the two.
    static constexpr std::int64_t WallClockSlackMs = 2000;

private:
    // Seconds to count at this tick; none without a running count.
    std::int64_t SecondsDueNow();
    // Whether a cue sounds within SoundReadyAhead seconds, or every second.
    bool CuesComing(std::int32_t threshold);
    void UpdateSoundReady(bool ready);
    bool Running() const { return phase_ == TCountPhase::Counting || phase_ == TCountPhase::Overtime; }
    // The last stage whose seconds the shown number has reached; -1 before any.
    int StageAt(std::int32_t shown) const;
    // Enters the stage the shown number is in: its cue once, at its beginning.
    void UpdateStage(std::int32_t shown);
    void TickOvertime(std::int64_t seconds);
    // [main]'s duration, or the clock time of [more] when one was chosen.
    void ReadStoredDuration();
    // Tells the view when the phase or the stage changed.
    void ShowState(TCountPhase phase, int stage);
    // Tells the view in any case: a start, a pause, a resume, a stop or a
    // restore, each a moment the count's times may have changed.
    void TellState(TCountPhase phase, int stage);
    // The wall clock as the boot clock reckons it since the count began.
    std::int64_t WallAt(TClock::Instant boot) const;
    void HoldTimes();
    void ResumeTimes();

    TCountdownView& view_;
    TSettingsStore* settings_;
    const TClock& clock_;
    const TWallClock& wall_;
    std::int32_t remaining_ = Idle;
    std::string durationText_;
    TCountOptions options_;
    TCountPhase phase_ = TCountPhase::Idle;
    TCountPhase resumeTo_ = TCountPhase::Counting;
    int stage_ = -1;
    // Seconds past the end, in overtime.
    std::int64_t overtime_ = 0;
    TClock::Instant anchor_{};
    std::int64_t secondsCounted_ = 0;
    bool soundReady_ = false;
    std::optional<TCountTimes> times_;
    // A reading of both clocks taken together, at the start or restore.
    std::int64_t wallReferenceMs_ = 0;
    TClock::Instant bootReference_{};
};

// Texts the digits and the clock show outside a count.
namespace CountdownTexts {
inline constexpr const char* EndMarker = "\xE3\x80\x87"; // 〇 (U+3007)
inline constexpr const char* IdleClock = "00:00:00";
inline constexpr const char* OvertimeSign = "+";
}
