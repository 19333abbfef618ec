#pragma once

#include <string>

#include <sys/types.h>

#include "Xvfb.h"

// An X server with a window manager (openbox), as a person's desktop has:
// windows are decorated, placed, focused, maximized by it.
class TDesktop {
public:
    // Empty when such a desktop can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when the window manager does not come up.
    TDesktop(int width, int height);
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    const std::string& Name() const { return server_.Name(); }

private:
    TXvfb server_;
    pid_t windowManager_ = 0;
};
