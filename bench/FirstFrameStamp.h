#pragma once

// A program built with the first-frame stamp prints one line to stderr once
// its first window frame is on screen: the tag, a space and the monotonic
// clock (CLOCK_MONOTONIC, as std::chrono::steady_clock) in nanoseconds.
namespace FirstFrameStamp {
inline constexpr const char* Tag = "first-frame-ns";
}
