/*
 * Runs openbox on an X display and pairs it with an Xvfb server. Construction finishes only once a
 * window manager is detected there.
 */
#include "Desktop.h"

#include <chrono>
#include <stdexcept>

#include "Processes.h"
#include "XWindows.h"

using namespace std::chrono_literals;

std::string TWindowManager::MissingPrerequisite()
{
    if (!OnPath("openbox"))
        return "openbox is not installed (openbox)";
    return {};
}

TWindowManager::TWindowManager(const std::string& display)
{
    pid_ = Spawn({"openbox", "--sm-disable"}, {{"DISPLAY=" + display}, {}, {}});
    if (pid_ == 0 || !PollUntil([&] { return WindowManagerRuns(display); }, 10s)) {
        // Stopped here because a throwing constructor skips the destructor.
        Stop(pid_, 2s);
        throw std::runtime_error("openbox did not start on " + display);
    }
}

TWindowManager::~TWindowManager()
{
    Stop(pid_, 5s);
}

std::string TDesktop::MissingPrerequisite()
{
    if (std::string missing = TXvfb::MissingPrerequisite(); !missing.empty())
        return missing;
    return TWindowManager::MissingPrerequisite();
}

// Declaration order matters: the server must exist before openbox joins it, and is destroyed after
// it.
TDesktop::TDesktop(int width, int height) : server_(width, height), windowManager_(server_.Name()) {}
