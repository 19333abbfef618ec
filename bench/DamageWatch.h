#pragma once

#include <QRect>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One rectangle the X server drew into a watched window, and when this
// process learnt of it on the boot clock (CLOCK_BOOTTIME).
struct TDamage {
    std::chrono::nanoseconds at;
    unsigned long window;
    QRect area;
};

// Watches windows through the X Damage extension, on a connection and a
// thread of its own, so each report is stamped as soon as it arrives.
class TDamageWatch {
public:
    // One window, or (with `window` 0) every top-level window made from now
    // on. Throws std::runtime_error when the display or the extension is
    // missing.
    TDamageWatch(const std::string& display, unsigned long window);
    ~TDamageWatch();
    TDamageWatch(const TDamageWatch&) = delete;
    TDamageWatch& operator=(const TDamageWatch&) = delete;

    // Every report so far, oldest first.
    std::vector<TDamage> Seen() const;
    // Stops watching; every report, oldest first.
    std::vector<TDamage> Stop();

private:
    void Watch();
    void WatchWindow(unsigned long window);

    struct _XDisplay* display_ = nullptr;
    int eventBase_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<TDamage> seen_;
    std::thread thread_;
};

// The boot clock, as the program's tick timer reads it.
std::chrono::nanoseconds BootNow();
