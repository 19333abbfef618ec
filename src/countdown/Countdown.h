#pragma once

#include <cstdint>
#include <string>

#include "CountdownView.h"

class TSettingsStore;

// The state of the count and its three rules: start, stop and the tick.
class TCountdown {
public:
    // settings may be null: there is no config.ini in this run.
    TCountdown(TCountdownView& view, TSettingsStore* settings);

    // Begins again from the configured duration; opens the options when
    // there is none. Throws EConvertError for a duration that is no number.
    void Start();
    void Stop();
    void Tick();

    std::int32_t Remaining() const { return remaining_; }
    void SetRemaining(std::int32_t seconds) { remaining_ = seconds; }
    const std::string& DurationText() const { return durationText_; }
    void SetDurationText(const std::string& text) { durationText_ = text; }

    static constexpr std::int32_t Idle = -1;

private:
    TCountdownView& view_;
    TSettingsStore* settings_;
    std::int32_t remaining_ = Idle;
    std::string durationText_;
};

// Texts the digits and the clock show outside a count.
namespace CountdownTexts {
inline constexpr const char* EndMarker = "\xE3\x80\x87"; // 〇 (U+3007)
inline constexpr const char* IdleClock = "00:00:00";
}
