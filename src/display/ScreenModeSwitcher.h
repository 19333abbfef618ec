#pragma once

#include <cstdint>

#include "display/Display.h"
#include "display/RestoreGuard.h"

// Switches the primary display to 1024 x 768 at start-up when it is not
// 1024 wide, restores the found mode at exit, and carries out the
// resolution menu.
class TScreenModeSwitcher {
public:
    TScreenModeSwitcher(TDisplay& display, TRestoreGuard& guard);

    void SwitchAtStart();
    void RestoreAtExit();
    bool SetResolution(std::uint16_t width, std::uint16_t height);
    void SetRefreshRate(std::uint32_t rate);

    bool SwitchedAtStart() const { return switchedAtStart_; }

private:
    bool HasSavedMode() const;

    TDisplay& display_;
    TRestoreGuard& guard_;
    bool switchedAtStart_ = false;
    TScreenCaps saved_;
    TDevMode startRecord_;
};

// Puts `mode` on the display through the mode-0 template, the way the exit
// step does; `record` receives the template. Nothing happens when the
// template cannot be read.
void RestoreMode(TDisplay& display, TDevMode& record, const TScreenCaps& mode);
