#include "Desktop.h"

#include <chrono>
#include <stdexcept>

#include "Processes.h"
#include "XWindows.h"

using namespace std::chrono_literals;

std::string TDesktop::MissingPrerequisite()
{
    if (std::string missing = TXvfb::MissingPrerequisite(); !missing.empty())
        return missing;
    if (!OnPath("openbox"))
        return "openbox is not installed (openbox)";
    return {};
}

TDesktop::TDesktop(int width, int height) : server_(width, height)
{
    windowManager_ = Spawn({"openbox", "--sm-disable"}, {{"DISPLAY=" + Name()}, {}, {}});
    if (windowManager_ == 0 || !PollUntil([this] { return WindowManagerRuns(Name()); }, 10s)) {
        Stop(windowManager_, 2s);
        throw std::runtime_error("openbox did not start on " + Name());
    }
}

TDesktop::~TDesktop()
{
    Stop(windowManager_, 5s);
}
