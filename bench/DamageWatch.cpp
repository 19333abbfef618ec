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
    if (window != 0)
        WatchWindow(window);
    else
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Watch(); });
}

TDamageWatch::~TDamageWatch()
{
    Stop();
    XCloseDisplay(display_);
}

void TDamageWatch::WatchWindow(unsigned long window)
{
    // Every drawing request as it is done, not only the first of a frame;
    // the damage object goes with the window or the connection.
    XDamageCreate(display_, window, XDamageReportRawRectangles);
}

std::vector<TDamage> TDamageWatch::Seen() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<TDamage> TDamageWatch::Stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    return Seen();
}

void TDamageWatch::Watch()
{
    // A window that is gone before its damage object is made is no fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stopping_) {
        if (XPending(display_) == 0 && poll(&connection, 1, PollMilliseconds) <= 0)
            continue;
        const std::chrono::nanoseconds arrived = BootNow();
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == CreateNotify) {
                WatchWindow(event.xcreatewindow.window);
                XFlush(display_);
            } else if (event.type == eventBase_ + XDamageNotify) {
                const auto& report = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back({arrived, report.drawable,
                                 QRect(report.area.x, report.area.y, report.area.width, report.area.height)});
            }
        }
    }
}
