#pragma once

// How the timer names itself and its reason to the desktop.
namespace WakeLockTexts {
inline constexpr const char* Application = "kelvo-timer";
inline constexpr const char* Reason = "倒计时进行中";
}
