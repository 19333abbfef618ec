#pragma once

// A program built with the tick stamp, and started with KELVO_TICK_STAMP=1
// in its environment, prints one line to stderr per tick of its count,
// right after the tick's handler changed the digits:
//   tick-due-ns DUE HANDLED X Y WIDTH HEIGHT
// DUE: the boot clock (CLOCK_BOOTTIME) instant of the second the tick stands
// for, in nanoseconds, as the tick timer computed it; HANDLED: the same
// clock when the handler was done; then the digits' rectangle in the
// window's device pixels.
namespace TickStamp {
inline constexpr const char* Tag = "tick-due-ns";
inline constexpr const char* Switch = "KELVO_TICK_STAMP";
} // namespace TickStamp
