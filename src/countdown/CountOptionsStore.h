#pragma once

#include "countdown/CountState.h"

class TSettingsStore;

// The choices beyond the designed count, kept in config.ini's own section:
// overtime=1 counts on past the end, digits=1 writes "M:SS", digits=2
// "H:MM:SS", stages= the warning stages as StagesText writes them, their
// texts in UTF-8 (or as a Chinese Windows wrote them), line=1 shows the
// start and end line in minutes, line=2 with seconds, extra=25,50 its extra
// times' ends, keep=1 keeps the running count on disk for the start after a
// crash; a missing key is the designed count.
namespace CountOptionKeys {
inline constexpr const char* Section = "more";
inline constexpr const char* Overtime = "overtime";
inline constexpr const char* Digits = "digits";
inline constexpr const char* Stages = "stages";
inline constexpr const char* TimesLine = "line";
inline constexpr const char* Extra = "extra";
inline constexpr const char* KeepCount = "keep";
// The clock time the chosen duration lasts until ("10:45"), empty or
// missing when it is a number of seconds ([main]'s time): the designed
// reader of [main] expects a number there.
inline constexpr const char* Until = "until";
}

// Throws EConvertError naming a value that is none of the above.
TCountOptions ReadCountOptions(const TSettingsStore& settings);
// Writes only what changed from before, so a file that never had a choice
// stays as it was; throws ESettingsWriteError.
void WriteCountOptions(TSettingsStore& settings, const TCountOptions& before, const TCountOptions& after);
