/*
 * Runs the helper under Wine and parses its one line; anything short of all ten fields, as when no
 * window has the caption, gives nothing.
 */
#include "Win32Window.h"

#include <cstdio>

std::optional<TWin32Window> Win32Window(const TWinePrefix& prefix, const std::string& display,
                                        const std::string& caption)
{
    const std::string printed =
        prefix.Run(display, "wine '" KELVO_WINDOW_STYLE_TOOL "' '" + caption + "' 2>/dev/null");
    TWin32Window window;
    int outer[4];
    int work[4];
    char monitor[64] = {};
    if (std::sscanf(printed.c_str(), "style=%lx window=%d,%d,%d,%d workarea=%d,%d,%d,%d monitor=%63s",
                    &window.style, &outer[0], &outer[1], &outer[2], &outer[3], &work[0], &work[1], &work[2],
                    &work[3], monitor) != 10)
        return std::nullopt;
    window.monitor = monitor;
    // Windows' right and bottom lie just outside the rectangle, QRect's corners inside: 0 to 1024
    // becomes 0 to 1023, still 1024 wide.
    window.outer = QRect(QPoint(outer[0], outer[1]), QPoint(outer[2] - 1, outer[3] - 1));
    window.workArea = QRect(QPoint(work[0], work[1]), QPoint(work[2] - 1, work[3] - 1));
    return window;
}
