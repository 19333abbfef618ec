#pragma once

#include <string>

#include <sys/types.h>

#include "Xvfb.h"

// openbox on a running X server, while the object lives: windows are
// decorated, placed, focused, maximized by it.
class TWindowManager {
public:
    // Empty when openbox can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when the window manager does not come up.
    explicit TWindowManager(const std::string& display);
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

private:
    pid_t pid_ = 0;
};

// An X server with a window manager, as a person's desktop has.
class TDesktop {
public:
    // Empty when such a desktop can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when the server or the window manager does not come up.
    TDesktop(int width, int height);

    const std::string& Name() const { return server_.Name(); }

private:
    TXvfb server_;
    TWindowManager windowManager_;
};
