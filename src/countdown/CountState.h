#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "countdown/Cue.h"

// Where the count is: nothing to count, counting down, held, or counting up
// past its end.
enum class TCountPhase { Idle, Counting, Paused, Overtime };

// How the big digits write a number of seconds.
// Kept in config.ini as these numbers.
enum class TDigitsFormat {
    Seconds = 0,            // "2700"
    MinutesSeconds = 1,     // "45:00"
    HoursMinutesSeconds = 2 // "0:45:00"
};

// Whether and how the line of the count's start and end shows beside the
// digits. Kept in config.ini as these numbers.
enum class TTimesLine {
    Off = 0,
    Minutes = 1, // "开始 09:00  结束 10:45"
    Seconds = 2  // "开始 09:00:00  结束 10:45:00"
};

// From secondsLeft down, the digits take this colour and text; the cue
// sounds once when the stage begins.
struct TWarningStage {
    std::int32_t secondsLeft = 0;
    std::uint32_t colour = 0; // 0xRRGGBB
    std::optional<TCue> cue;
    std::string text; // shown with the digits, so the stage is not told by colour alone
};

// The choices beyond the designed count; the defaults are the designed count.
struct TCountOptions {
    bool overtime = false;
    TDigitsFormat digits = TDigitsFormat::Seconds;
    std::vector<TWarningStage> stages;
    TTimesLine timesLine = TTimesLine::Off;
    // Extra time, in percent of the duration as given: each adds its end to
    // the line.
    std::vector<std::int32_t> extraPercents;
    // The running count kept on disk, so that a crash or a power cut does
    // not lose it: the next start offers to go on with it.
    bool keepCount = false;
};

// What the window, the viewers and the phone show beside the digits.
struct TCountState {
    TCountPhase phase = TCountPhase::Idle;
    std::optional<TWarningStage> stage;
};
