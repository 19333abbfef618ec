/*
 * Asks the backends in turn and keeps the first that is offered; the last fallback means callers
 * need no null check.
 */
#include "wakelock/Backends.h"

std::unique_ptr<TScreenWakeLock> CreateScreenWakeLock()
{
    if (auto desktop = CreateFreedesktopScreenWakeLock())
        return desktop;
    if (auto gnome = CreateGnomeScreenWakeLock())
        return gnome;
    if (auto wayland = CreateWaylandScreenWakeLock())
        return wayland;
    if (auto x11 = CreateX11ScreenWakeLock())
        return x11;
    return CreateNullScreenWakeLock();
}
