/*
 * Each action becomes one xdotool command line run against the stored display, and searches are
 * read back from its output. Error text is discarded, so a failed search looks like one that found
 * nothing, and the waiting functions simply ask again until their timeout.
 */
#include "Xdotool.h"

#include <sstream>

#include "Processes.h"
#include "XWindows.h"

std::string TXdotool::Run(const std::string& arguments) const
{
    return RunCommand("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
}

std::vector<std::string> TXdotool::Windows(const std::string& className) const
{
    std::istringstream found(Run("search --onlyvisible --classname " + className));
    std::vector<std::string> windows;
    for (std::string window; found >> window;)
        windows.push_back(window);
    return windows;
}

std::string TXdotool::WaitForWindow(const std::string& className, std::chrono::milliseconds timeout) const
{
    std::string first;
    // The poll's own result is not needed: an empty id already says that time ran out.
    PollUntil(
        [&] {
            const std::vector<std::string> windows = Windows(className);
            if (!windows.empty())
                first = windows.front();
            return !first.empty();
        },
        timeout);
    return first;
}

void TXdotool::Focus(const std::string& window) const
{
    // With --sync xdotool waits for the focus to arrive, so keys sent next reach this window.
    Run("windowfocus --sync " + window);
}

void TXdotool::Keys(const std::string& keys) const
{
    Run("key --delay 80 " + keys);
}

void TXdotool::Click(const std::string& window, int x, int y) const
{
    Run("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

std::string WaitForDialog(const std::string& display, const std::function<std::vector<std::string>()>& windows,
                          const std::string& main, std::chrono::milliseconds timeout)
{
    std::string dialog;
    PollUntil(
        [&] {
            // A window without a caption is passed over and looked at again on the next poll; if
            // several match, the last one listed wins.
            for (const std::string& window : windows())
                if (window != main && !WindowName(display, window).empty())
                    dialog = window;
            return !dialog.empty();
        },
        timeout);
    return dialog;
}
