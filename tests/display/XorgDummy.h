#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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

// One lit output as `xrandr --query` reports it: its mode (refresh rounded
// to hertz) and its place on the screen.
struct TXOutputState {
    std::string name;
    TXMode mode;
    int x = 0;
    int y = 0;
    bool operator==(const TXOutputState& other) const
    {
        return name == other.name && mode == other.mode && x == other.x && y == other.y;
    }
    friend std::ostream& operator<<(std::ostream& out, const TXOutputState& output)
    {
        return out << output.name << " " << output.mode << "+" << output.x << "+" << output.y;
    }
};

// Every lit output, in xrandr's order, and the screen's size.
struct TXLayoutState {
    int width = 0;
    int height = 0;
    std::vector<TXOutputState> outputs;
    bool operator==(const TXLayoutState& other) const
    {
        return width == other.width && height == other.height && outputs == other.outputs;
    }
    bool operator!=(const TXLayoutState& other) const { return !(*this == other); }
    friend std::ostream& operator<<(std::ostream& out, const TXLayoutState& layout)
    {
        out << "screen " << layout.width << "x" << layout.height << ":";
        for (const TXOutputState& output : layout.outputs)
            out << " " << output;
        return out;
    }
};

// A real X server (Xorg with the dummy video driver) whose modes change:
// 1920x1080@60 at start on DUMMY0, also 1280x1024@60, 1440x960@70/75/80,
// 1280x800@60 and 1024x768@60/70/75; DUMMY1 and on wait to be lit. Runs on
// a free display number while the object lives.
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

    // The first lit output's mode (DUMMY0); all zero when xrandr cannot tell.
    TXMode CurrentMode() const;
    // Switches with the xrandr tool; false when it refuses.
    bool SetMode(const TXMode& mode) const;
    // Polls until the server shows `mode` or `timeout` passes; returns the
    // mode seen last.
    TXMode WaitForMode(const TXMode& mode, std::chrono::milliseconds timeout) const;

    // Lights DUMMY1, a 1280x800@60 projector right of DUMMY0 (which stays
    // primary unless `primary`); false when xrandr refuses. Polls until
    // xrandr reports both outputs.
    bool AddProjector(bool primary = false) const;
    // Every lit output's mode and place, and the screen's size.
    TXLayoutState Layout() const;
    // Polls until the server shows `layout` or `timeout` passes; returns the
    // layout seen last.
    TXLayoutState WaitForLayout(const TXLayoutState& layout, std::chrono::milliseconds timeout) const;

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
