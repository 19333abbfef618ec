#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Files.h"
#include "Processes.h"

// The person a Wayland compositor runs for. Compositors refuse root (sway) or
// expect a session of their own: a test run as root runs them, and the timer,
// as nobody (uid 65534); anyone else runs them as themselves. The user gets a
// runtime folder only they may enter (XDG_RUNTIME_DIR, mode 0700) and a home.
class TWaylandUser {
public:
    TWaylandUser();

    const std::filesystem::path& RuntimeFolder() const { return runtime_.Path(); }
    const std::filesystem::path& Home() const { return home_.Path(); }
    // XDG_RUNTIME_DIR, HOME and no X display: what every program of the session gets.
    std::vector<std::string> Environment() const;
    // argv run as this user.
    std::vector<std::string> Command(const std::vector<std::string>& argv) const;
    // Starts argv as this user, with Environment() and `environment` on top,
    // in `workingFolder` (else the home).
    pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& outputFile = {}, const std::filesystem::path& workingFolder = {}) const;
    // Runs argv as this user to its end: true when it exited with 0 in time.
    bool Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             std::chrono::milliseconds timeout) const;
    // The name of the first Wayland socket in the runtime folder, "" while there is none.
    std::string WaylandSocket() const;
    // Gives the user the folder and everything in it.
    void Own(const std::filesystem::path& folder) const;

private:
    uid_t uid_;
    gid_t gid_;
    TTempFolder runtime_;
    TTempFolder home_;
};
