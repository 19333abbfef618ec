#include <QScreen>

#include <windows.h>

#include "ui/platform/ScreenName.h"

// Qt keeps a Windows screen's native top left as it is and scales only its
// size, so that point lies on the screen's own monitor at any scale.
QString ScreenName(const QScreen* screen)
{
    const QPoint topLeft = screen->geometry().topLeft();
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    HMONITOR handle = MonitorFromPoint(POINT{topLeft.x(), topLeft.y()}, MONITOR_DEFAULTTONULL);
    if (!handle || !GetMonitorInfoW(handle, &monitor))
        return screen->name();
    return QString::fromWCharArray(monitor.szDevice);
}
