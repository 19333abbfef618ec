#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Files.h"
#include "Recording.h"
#include "Xdotool.h"

// The packaged Windows program (the folder the zip unpacks to), copied to a
// folder of its own with an optional config.ini and run under Wine on a
// given X display. A fake xdg-open first on PATH records the pages Wine's
// browser hands to the desktop.
class TWineTimer {
public:
    struct TOptions {
        // Record what it plays (SDL's disk driver) rather than play nothing.
        bool recordSound = false;
        // NAME=value entries on top of the prefix's own.
        std::vector<std::string> environment;
        // The program's command line after its name.
        std::vector<std::string> arguments;
        // Starts with the running count an earlier run left in the prefix's
        // AppData; otherwise every run starts with none, whatever the one
        // before it (killed by its test) left.
        bool countLeftBefore = false;
    };

    TWineTimer(const std::string& display, const std::optional<std::string>& config, const TOptions& options);
    ~TWineTimer();
    TWineTimer(const TWineTimer&) = delete;
    TWineTimer& operator=(const TWineTimer&) = delete;

    // False when no window showed up in time.
    bool WaitForWindow();
    // Presses keys (xdotool names) with the main window focused.
    void Keys(const std::string& keys);
    void KeysToFocused(const std::string& keys);
    // A left click at a point of the main window's client area.
    void Click(int x, int y);
    // A right click in the main window: its context menu.
    void RightClick();
    // The main window moved by the window manager, as a drag ends
    // (xdotool windowmove, a ConfigureRequest).
    void MoveTo(int x, int y);
    const std::string& Window() const { return window_; }
    // Every visible window of the program.
    std::vector<std::string> Windows() const;

    std::string ConfigBytes() const;
    std::string OpenedPages() const;
    // What Wine and the program wrote on standard output and error.
    std::string Output() const;
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    void Kill();
    // The Wine process that runs the program itself (the one started is
    // Wine's start.exe, which waits for it); 0 while there is none.
    pid_t ProgramPid() const;
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    // What it played since its output last opened, once that closed.
    TRecording Sound();

private:
    std::string display_;
    TXdotool xdotool_;
    TTempFolder folder_;
    std::string window_;
    // A plain file: the program holds its output open through a count, so
    // one open holds every cue of it (a pipe read as it fills is not what
    // Wine's file layer writes to in order).
    std::filesystem::path sound_;
    pid_t pid_ = 0;
};
