#pragma once

#include <cstdint>
#include <string>

#include "countdown/CountState.h"
#include "countdown/Cue.h"

// What the countdown needs from the window and its options panel.
class TCountdownView {
public:
    virtual ~TCountdownView() = default;

    virtual void SetBigText(const std::string& text) = 0;
    virtual void SetClockText(const std::string& text) = 0;
    // Switching on a timer that already runs must keep its phase.
    virtual void SetTicking(bool on) = 0;
    virtual void PlayCue(TCue cue) = 0;
    // Told on every change: true while cues are coming within the next
    // seconds or the count sounds every second, false once the count ended or
    // stopped. The sound keeps its output awake meanwhile.
    virtual void KeepSoundReady(bool ready) = 0;
    virtual void ShowOptions() = 0;
    // Told when the count's phase or warning stage changes.
    virtual void ShowState(const TCountState& state) = 0;
    // The "last N seconds" number of the options panel.
    virtual std::int32_t Threshold() = 0;
    // True when a sound marks every second, not only the last N.
    virtual bool AlwaysSound() = 0;
};
