#pragma once

// The words of a count to a clock time and of the start and end line.
namespace TimesTexts {
// %1 is the clock time ("10:45"); the error box adds its full stop.
inline constexpr const char* ClockTimePassed = "今天的 %1 已经过去，只能倒计时到今天稍后的时刻";
inline constexpr const char* Start = "开始 ";
inline constexpr const char* End = "结束 ";
inline constexpr const char* Separator = "  ";
// Before an extra time's end: "+25% 结束 11:11".
inline constexpr const char* ExtraSign = "+";
inline constexpr const char* ExtraPercent = "% ";
inline constexpr const char* Suspended = "暂停 ";
inline constexpr const char* Minutes = " 分钟";
inline constexpr const char* Seconds = " 秒";
inline constexpr const char* WallClockChanged = "系统时间已更改";
}
