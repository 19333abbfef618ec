#pragma once

// The guardian's side of its link to the timer, which differs per system.

// Keeps the guardian alive when the timer's terminal or console goes, or
// someone presses Ctrl+C there.
void OutliveTheTimersConsole();

// Waits on standard input: one byte means the timer ended normally; the end
// of input without one means it is gone.
bool TimerEndedNormally();
