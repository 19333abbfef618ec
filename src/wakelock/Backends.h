#pragma once

// The backends CreateScreenWakeLock chooses from; each gives null where it
// is not offered.

#include <memory>

#include "wakelock/ScreenWakeLock.h"

// org.freedesktop.ScreenSaver on the session bus.
std::unique_ptr<TScreenWakeLock> CreateFreedesktopScreenWakeLock();
// GNOME's org.gnome.SessionManager on the session bus, told not to go idle.
std::unique_ptr<TScreenWakeLock> CreateGnomeScreenWakeLock();
// The Wayland compositor's idle inhibition for the shown window; only where
// Qt runs on Wayland.
std::unique_ptr<TScreenWakeLock> CreateWaylandScreenWakeLock();
// The X server's screen saver and DPMS, suspended.
std::unique_ptr<TScreenWakeLock> CreateX11ScreenWakeLock();
std::unique_ptr<TScreenWakeLock> CreateNullScreenWakeLock();
