#pragma once

#include <memory>

class QWindow;

// Keeps the screen from blanking or locking while a count runs. Whatever a
// lock holds ends with it, and with the process: the desktop and the display
// server drop what a client held when it goes.
class TScreenWakeLock {
public:
    virtual ~TScreenWakeLock() = default;
    // `shown` is the window the count is on: a Wayland compositor keeps the
    // screen on only while a given window of the client is visible, so there
    // a lock holds nothing without it; the other backends need none.
    // Holding what is held already changes nothing.
    virtual void Hold(QWindow* shown) = 0;
    virtual void Release() = 0;
};

// The desktop's own service where it offers one, else the Wayland
// compositor's idle inhibition, else the X server's screen saver, else a
// lock that does nothing.
std::unique_ptr<TScreenWakeLock> CreateScreenWakeLock();
