#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "wakelock/Backends.h"

namespace {

// A connection of its own, open only while held: should the program die,
// the server lifts the suspension when the connection goes.
class TX11ScreenWakeLock : public TScreenWakeLock {
public:
    ~TX11ScreenWakeLock() override { Release(); }

    void Hold(QWindow* /*shown*/) override
    {
        if (display_)
            return;
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            return;
        XScreenSaverSuspend(display_, True);
        XFlush(display_);
    }
    void Release() override
    {
        if (!display_)
            return;
        XScreenSaverSuspend(display_, False);
        XCloseDisplay(display_);
        display_ = nullptr;
    }

private:
    Display* display_ = nullptr;
};

} // namespace

std::unique_ptr<TScreenWakeLock> CreateX11ScreenWakeLock()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    const bool offered = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
    XCloseDisplay(display);
    if (!offered)
        return nullptr;
    return std::make_unique<TX11ScreenWakeLock>();
}
