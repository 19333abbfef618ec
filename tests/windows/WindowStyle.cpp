// A Windows console program for the tests, built with mingw-w64: prints what
// Windows holds of the top-level window with the given caption, its style
// bits (GetWindowLong), its outer rectangle, and the monitor it is on with
// that monitor's work area, as
//   style=XXXXXXXX window=L,T,R,B workarea=L,T,R,B monitor=\\.\DISPLAYn
// and exits with 1 when no window has that caption.
#include <cstdio>

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: window-style CAPTION\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr)
        return 1;
    RECT outer{};
    GetWindowRect(window, &outer);
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const auto style = static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE));
    std::printf("style=%08lx window=%ld,%ld,%ld,%ld workarea=%ld,%ld,%ld,%ld monitor=%ls\n", style, outer.left,
                outer.top, outer.right, outer.bottom, work.left, work.top, work.right, work.bottom,
                monitor.szDevice);
    return 0;
}
