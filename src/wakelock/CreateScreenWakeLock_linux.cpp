/*
 * Takes the first backend that gives a lock; the null one always does.
 */
#include "wakelock/Backends.h"

std::unique_ptr<TScreenWakeLock> CreateScreenWakeLock()
{
    if (auto desktop = CreateDBusScreenWakeLock())
        return desktop;
    if (auto x11 = CreateX11ScreenWakeLock())
        return x11;
    return CreateNullScreenWakeLock();
}
