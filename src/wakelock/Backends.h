#pragma once

// The backends CreateScreenWakeLock chooses from; each gives null where it
// is not offered.

#include <memory>

#include "wakelock/ScreenWakeLock.h"

// org.freedesktop.ScreenSaver on the session bus.
std::unique_ptr<TScreenWakeLock> CreateDBusScreenWakeLock();
// The X server's screen saver and DPMS, suspended.
std::unique_ptr<TScreenWakeLock> CreateX11ScreenWakeLock();
std::unique_ptr<TScreenWakeLock> CreateNullScreenWakeLock();
