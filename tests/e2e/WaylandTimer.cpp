/*
 * Runs the program from its own folder as the session's user, and reads its state from its
 * process, its log and the pages it opened.
 */
#include "WaylandTimer.h"

#include <stdexcept>

#include "Processes.h"

using namespace std::chrono_literals;

TWaylandTimer::TWaylandTimer(const TWaylandSession& session, const std::string& config)
    : folder_({"kelvo-timer", "kelvo-timer-guardian", "1.wav", "2.mp3", "3.mp3"}, config)
{
    std::vector<std::string> environment = session.ClientEnvironment();
    environment.insert(environment.end(),
                       {folder_.RecordOpenedPages(), "QT_QPA_PLATFORM=wayland", "SDL_AUDIODRIVER=dummy"});
    // Before the start, as the program runs as this user and needs its files.
    session.User().Own(folder_.Path());
    pid_ = session.User().Spawn({(folder_ / "kelvo-timer").string()}, environment,
                                (folder_ / "output.log").string(), folder_.Path());
    if (pid_ == 0)
        throw std::runtime_error("cannot start kelvo-timer");
}

TWaylandTimer::~TWaylandTimer()
{
    // folder_ is destroyed only after this, so the program never loses its folder while running.
    Stop(pid_, 5s);
}

bool TWaylandTimer::UsesWaylandPlugin() const
{
    return FileBytes("/proc/" + std::to_string(pid_) + "/maps").find("libQt6WaylandClient") != std::string::npos;
}

std::optional<int> TWaylandTimer::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto status = ::WaitForExit(pid_, timeout);
    // The process is reaped and its number may be used again, so the destructor must not stop it.
    if (status)
        pid_ = 0;
    return status;
}

std::string TWaylandTimer::OpenedPages() const
{
    return folder_.OpenedPages();
}

std::string TWaylandTimer::Output() const
{
    return FileBytes(folder_ / "output.log");
}
