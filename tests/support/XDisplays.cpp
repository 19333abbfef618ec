/*
 * Probes an X server by opening a connection and closing it.
 */
#include "XDisplays.h"

#include <X11/Xlib.h>

bool AcceptsClients(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
