/*
 * Sends one key's press and release to an X server through XTest, on a connection opened for that
 * call alone, and returns the instant read just before the press.
 */
#include "XTestKey.h"

#include <stdexcept>

// Before Xlib, whose macros clash with Qt's names.
#include "DamageWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

std::chrono::nanoseconds PressKey(const std::string& display, const std::string& key)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        throw std::runtime_error("cannot open X display " + display);
    int unused = 0;
    if (!XTestQueryExtension(connection, &unused, &unused, &unused, &unused)) {
        XCloseDisplay(connection);
        throw std::runtime_error("the X server has no XTest extension");
    }
    const KeyCode code = XKeysymToKeycode(connection, XStringToKeysym(key.c_str()));
    // Waits out earlier requests, so their round trip does not fall between the instant and the
    // press.
    XSync(connection, False);
    const std::chrono::nanoseconds pressed = BootNow();
    XTestFakeKeyEvent(connection, code, True, CurrentTime);
    XTestFakeKeyEvent(connection, code, False, CurrentTime);
    // Xlib buffers both events; this sends them and waits until the server has processed them.
    XSync(connection, False);
    XCloseDisplay(connection);
    return pressed;
}
