#include "DamageWatch.h"

#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <time.h>

namespace {
// How often the thread looks whether it is asked to stop.
constexpr int PollMilliseconds = 50;
} // namespace

std::chrono::nanoseconds BootNow()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TDamageWatch::TDamageWatch(const std::string& display, unsigned long window)
    : display_(XOpenDisplay(display.c_str()))
{
    if (!display_)
        throw std::runtime_error("cannot open X display " + display);
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &eventBase_, &errorBase)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no Damage extension");
    }
    // Every drawing request as it is done, not only the first of a frame.
    damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
    thread_ = std::thread([this] { Watch(); });
}

TDamageWatch::~TDamageWatch()
{
    Stop();
    XCloseDisplay(display_);
}

std::vector<TDamage> TDamageWatch::Stop()
{
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
        XDamageDestroy(display_, damage_);
        XSync(display_, False);
    }
    return seen_;
}

void TDamageWatch::Watch()
{
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stopping_) {
        if (XPending(display_) == 0 && poll(&connection, 1, PollMilliseconds) <= 0)
            continue;
        const std::chrono::nanoseconds arrived = BootNow();
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != eventBase_ + XDamageNotify)
                continue;
            const auto& report = reinterpret_cast<const XDamageNotifyEvent&>(event);
            seen_.push_back({arrived, QRect(report.area.x, report.area.y, report.area.width, report.area.height)});
        }
    }
}
