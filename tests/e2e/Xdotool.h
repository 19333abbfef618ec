#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// xdotool on one X display: a person's keys and clicks, and the windows a
// task bar would list.
class TXdotool {
public:
    explicit TXdotool(std::string display) : display_(std::move(display)) {}

    std::string Run(const std::string& arguments) const;
    // Every visible window of that class name, ids as xdotool prints them.
    std::vector<std::string> Windows(const std::string& className) const;
    // The first such window once one shows, or "" after the timeout.
    std::string WaitForWindow(const std::string& className, std::chrono::milliseconds timeout) const;
    void Focus(const std::string& window) const;
    // Keys (xdotool names) to whichever window has the focus.
    void Keys(const std::string& keys) const;
    // A left click at a point of the window's client area.
    void Click(const std::string& window, int x, int y) const;

private:
    std::string display_;
};

// Polls for a captioned window among `windows()` other than `main`: a box
// the program opened. "" when none showed up in time.
std::string WaitForDialog(const std::string& display, const std::function<std::vector<std::string>()>& windows,
                          const std::string& main, std::chrono::milliseconds timeout);
