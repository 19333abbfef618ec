#pragma once

#include <QImage>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "WaylandUser.h"

// A Wayland desktop of its own, headless, with one 1920 x 1080 output, run
// as an unprivileged user while the object lives: what the timer meets on
// sway, Weston or GNOME, with a way to see the screen and to press keys.
enum class TCompositor { Sway, Weston, GnomeShell };

class TWaylandSession {
public:
    virtual ~TWaylandSession() = default;

    const TWaylandUser& User() const { return user_; }
    // NAME=value entries a client of this desktop needs on top of User()'s.
    virtual std::vector<std::string> ClientEnvironment() const = 0;
    // The whole output as the compositor shows it; null when it could not be taken.
    virtual QImage Screenshot() const = 0;
    // Presses and lets go each key (X keysym names: "F4", "Escape") in
    // whichever window has the keyboard.
    virtual void Keys(const std::vector<std::string>& keys) const = 0;
    // How long the desktop took from its start (Weston's: its X server's) to its first screenshot.
    std::chrono::milliseconds StartTime() const { return startTime_; }

protected:
    // Waits until a screenshot can be taken; false after the timeout.
    bool WaitUntilShown(std::chrono::milliseconds timeout);

private:
    TWaylandUser user_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::milliseconds startTime_{0};
};

// Empty when the compositor and its tools are installed, else what is missing.
std::string MissingPrerequisite(TCompositor compositor);
// Throws std::runtime_error when the desktop does not come up.
std::unique_ptr<TWaylandSession> StartWaylandSession(TCompositor compositor);
std::string CompositorName(TCompositor compositor);
