#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "DiskAudioCapture.h"
#include "ProgramFolder.h"
#include "Xdotool.h"

// The real kelvo-timer, run from a folder of its own (with its sounds, its
// guardian and an optional config.ini) on a given X display. A fake
// xdg-open first on PATH records the web pages it opens.
class TTimerProcess {
public:
    // With recordSound, what the program plays is recorded, not sent to a sound card.
    // arguments: the program's command line; environment: NAME=value entries
    // on top of the test's own.
    TTimerProcess(const std::string& display, const std::optional<std::string>& config, bool recordSound = false,
                  const std::vector<std::string>& arguments = {},
                  const std::vector<std::string>& environment = {});
    ~TTimerProcess();
    TTimerProcess(const TTimerProcess&) = delete;
    TTimerProcess& operator=(const TTimerProcess&) = delete;

    // False when no window showed up in time.
    bool WaitForWindow();
    // Presses keys (xdotool names) with the window focused.
    void Keys(const std::string& keys);
    // Presses keys in whichever window has the focus (a dialog, say).
    void KeysToFocused(const std::string& keys);
    void RightClick();
    // A left click at a point of the main window's client area.
    void Click(int x, int y);
    // The main window, as xdotool names it.
    const std::string& Window() const { return window_; }
    // Every visible window of the program: the main window and its dialogs.
    std::vector<std::string> Windows() const;
    // config.ini as it is on disk now, and where it is.
    std::string ConfigBytes() const;
    std::string ConfigPath() const;
    void Signal(int signal);
    // The exit status once the program ended in time.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // Every address handed to xdg-open so far, one per line.
    std::string OpenedPages() const;
    std::string Output() const;
    pid_t Pid() const { return pid_; }
    // What it played, once it ended.
    TRecording Sound();

private:
    std::string display_;
    TXdotool xdotool_;
    TProgramFolder folder_;
    std::string window_;
    std::unique_ptr<TDiskAudioCapture> sound_;
    pid_t pid_ = 0;
};
