#pragma once

#include <QRect>
#include <string>
#include <vector>

// What an X display says about a top-level window (ids as xdotool prints
// them), read the way a window manager or a task bar reads it.

// _NET_WM_NAME, the caption a window manager shows.
std::string WindowName(const std::string& display, const std::string& window);

// The names of the atoms in a window's ATOM-list property, e.g.
// _NET_WM_STATE or _NET_WM_ALLOWED_ACTIONS.
std::vector<std::string> AtomNames(const std::string& display, const std::string& window,
                                   const std::string& property);

// The window's client area in root coordinates.
QRect ClientArea(const std::string& display, const std::string& window);

// The client area with the frame a window manager drew around it
// (_NET_FRAME_EXTENTS).
QRect FrameArea(const std::string& display, const std::string& window);

// The work area a window manager announces (_NET_WORKAREA, the first
// desktop's); empty when none does.
QRect WorkArea(const std::string& display);

// True once a window manager announces itself on the root window.
bool WindowManagerRuns(const std::string& display);
