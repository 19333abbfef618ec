#pragma once

#include <QRect>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// One rectangle the X server drew into the watched window, and when this
// process learnt of it on the boot clock (CLOCK_BOOTTIME).
struct TDamage {
    std::chrono::nanoseconds at;
    QRect area;
};

// Watches a window through the X Damage extension, on a connection and a
// thread of its own, so each report is stamped as soon as it arrives.
class TDamageWatch {
public:
    // Throws std::runtime_error when the display or the extension is missing.
    TDamageWatch(const std::string& display, unsigned long window);
    ~TDamageWatch();
    TDamageWatch(const TDamageWatch&) = delete;
    TDamageWatch& operator=(const TDamageWatch&) = delete;

    // Stops watching; every report so far, oldest first.
    std::vector<TDamage> Stop();

private:
    void Watch();

    struct _XDisplay* display_ = nullptr;
    int eventBase_ = 0;
    unsigned long damage_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<TDamage> seen_;
    std::thread thread_;
};

// The boot clock, as the program's tick timer reads it.
std::chrono::nanoseconds BootNow();
