#pragma once

#include <memory>

// Keeps the screen from blanking or locking while a count runs. Whatever a
// lock holds ends with it, and with the process: the desktop and the display
// server drop what a client held when it goes.
class TScreenWakeLock {
public:
    virtual ~TScreenWakeLock() = default;
    // Holding what is held already changes nothing.
    virtual void Hold() = 0;
    virtual void Release() = 0;
};

// The desktop's screen-saver service where it offers one, else the display
// server's screen saver, else a lock that does nothing.
std::unique_ptr<TScreenWakeLock> CreateScreenWakeLock();
