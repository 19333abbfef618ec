#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <sys/types.h>

#include "ProgramFolder.h"
#include "WaylandSession.h"

// The real kelvo-timer as a client of a Wayland session, run by the session's
// user from a folder of its own (program, guardian, sounds, config.ini), with
// Qt told to use its Wayland plugin.
class TWaylandTimer {
public:
    TWaylandTimer(const TWaylandSession& session, const std::string& config);
    ~TWaylandTimer();
    TWaylandTimer(const TWaylandTimer&) = delete;
    TWaylandTimer& operator=(const TWaylandTimer&) = delete;

    // True once the process has Qt's Wayland client library loaded (it
    // would be gone, or on XWayland, without it).
    bool UsesWaylandPlugin() const;
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    std::string Output() const;
    // Every address the program handed to xdg-open, one per line.
    std::string OpenedPages() const;

private:
    TProgramFolder folder_;
    pid_t pid_ = 0;
};
