#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include <sys/types.h>

#include "Files.h"

// A screen mode as the xrandr tool reports it, refresh rounded to hertz.
struct TXMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refresh = 0;
    bool operator==(const TXMode& other) const
    {
        return width == other.width && height == other.height && refresh == other.refresh;
    }
    friend std::ostream& operator<<(std::ostream& out, const TXMode& mode)
    {
        return out << mode.width << "x" << mode.height << "@" << mode.refresh;
    }
};

// A real X server (Xorg with the dummy video driver) whose modes change:
// 1920x1080@60 at start, also 1280x1024@60, 1440x960@70/75/80 and
// 1024x768@60/70/75. Runs on a free display number while the object lives.
class TXorgDummy {
public:
    // Empty when this user may start such a server (root), else why not.
    static std::string NotAllowed();
    // Empty when the server and its tools are installed, else what is missing.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error, with the end of the server's log, when the
    // server does not come up.
    TXorgDummy();
    ~TXorgDummy();
    TXorgDummy(const TXorgDummy&) = delete;
    TXorgDummy& operator=(const TXorgDummy&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

    // The primary output's mode; all zero when xrandr cannot tell.
    TXMode CurrentMode() const;
    // Switches with the xrandr tool; false when it refuses.
    bool SetMode(const TXMode& mode) const;
    // Polls until the server shows `mode` or `timeout` passes; returns the
    // mode seen last.
    TXMode WaitForMode(const TXMode& mode, std::chrono::milliseconds timeout) const;

private:
    bool StartOn(int number);
    bool WaitUntilServing(int number);
    void Stop();
    std::string LogTail() const;

    TTempFolder folder_;
    std::string logFile_;
    std::string name_;
    pid_t pid_ = 0;
};
