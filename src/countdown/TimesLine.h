#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "countdown/CountState.h"
#include "countdown/CountTimes.h"
#include "countdown/WallClock.h"

// The whole percents of extra time a line may show.
inline constexpr std::int32_t LeastExtraPercent = 1;
inline constexpr std::int32_t MostExtraPercent = 200;

// "25,50"; an empty text is none. Throws EConvertError naming the text for
// anything but whole numbers from 1 to 200 apart by commas.
std::vector<std::int32_t> ParseExtraPercents(const std::string& text);
std::string ExtraPercentsText(const std::vector<std::int32_t>& percents);

// What the wall clock says of a count, at now.
struct TTimesLineInput {
    TCountTimes times;
    std::int64_t nowUtcMs = 0;
    bool wallClockChanged = false;
};

// "开始 09:00  结束 10:45", then "  +25% 结束 11:11" for each extra time (of
// the duration as given), "  暂停 12 分钟" once the count was suspended
// (every end moved by it) and "  系统时间已更改" when the wall clock was set
// meanwhile; the times in the machine's local time. Empty when the line is off.
std::string TimesLineText(const TTimesLineInput& input, TTimesLine format, const std::vector<std::int32_t>& extra,
                          const TWallClock& wall);
