#pragma once

#include <chrono>
#include <string>

// Presses and releases a key (an X keysym name, "F1") in whichever window has
// the focus, through the XTest extension. Returns the boot clock
// (CLOCK_BOOTTIME) just before the press left this process: the program it
// reaches acts on it no earlier. Throws std::runtime_error when the display
// or the extension is missing.
std::chrono::nanoseconds PressKey(const std::string& display, const std::string& key);
