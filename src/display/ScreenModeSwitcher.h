#pragma once

#include <cstdint>
#include <string>

#include "display/Display.h"
#include "display/RestoreGuard.h"

// Switches the screen the count is shown on (the primary unless told
// another) to 1024 x 768 at start-up when it is not 1024 wide, puts the
// whole layout found back at exit, and carries out the resolution menu on
// that screen.
class TScreenModeSwitcher {
public:
    TScreenModeSwitcher(TDisplay& display, TRestoreGuard& guard);

    // The screen the count is on, as QScreen::name() names it; empty, or a
    // name no screen has, means the primary.
    void SetScreen(const std::string& name);

    void SwitchAtStart();
    void RestoreAtExit();
    bool SetResolution(std::uint16_t width, std::uint16_t height);
    void SetRefreshRate(std::uint32_t rate);

    // The start-up switch was wanted (the screen was not 1024 wide).
    bool SwitchedAtStart() const { return switchedAtStart_; }
    // The start-up switch was wanted and the screen took it.
    bool StartSwitchTookPlace() const { return startSwitchTookPlace_; }

private:
    bool HasSavedMode() const;

    TDisplay& display_;
    TRestoreGuard& guard_;
    bool switchedAtStart_ = false;
    bool startSwitchTookPlace_ = false;
    TScreenCaps saved_;
    std::string savedLayout_;
    TDevMode startRecord_;
};

// Puts back what start-up found: the whole `layout` where one was saved,
// else `mode` on the selected screen through the mode-0 template (`record`
// receives it; nothing happens when it cannot be read).
void RestoreFound(TDisplay& display, TDevMode& record, const TScreenCaps& mode, const std::string& layout);
