#pragma once

#include <QRect>
#include <optional>
#include <string>

#include "WinePrefix.h"

// What Windows itself holds of a program's window, asked from inside the
// prefix (the window-style helper): under Wine the window manager draws the
// frame, so only the style bits tell which frame Windows would draw.
struct TWin32Window {
    unsigned long style = 0;
    QRect outer;
    // The work area of the monitor the window is on, and its device name
    // ("\\.\DISPLAY2"), as QScreen::name() names it on Windows.
    QRect workArea;
    std::string monitor;
};

// The window-style bits the tests look at (WinUser.h).
namespace WindowStyle {
constexpr unsigned long Caption = 0x00C00000;
constexpr unsigned long SystemMenu = 0x00080000;
constexpr unsigned long SizingBorder = 0x00040000; // WS_THICKFRAME
constexpr unsigned long MinimizeBox = 0x00020000;
constexpr unsigned long MaximizeBox = 0x00010000;
}

// The top-level window of that caption; nothing when none has it.
std::optional<TWin32Window> Win32Window(const TWinePrefix& prefix, const std::string& display,
                                        const std::string& caption);
