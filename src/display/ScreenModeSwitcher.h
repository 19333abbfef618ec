#pragma once

#include <cstdint>

#include "Display.h"

// Keeps the mode found at start-up safe if the program dies without
// restoring it; armed only when start-up changed the mode.
class TRestoreGuard {
public:
    virtual ~TRestoreGuard() = default;
    virtual void Arm(const TScreenCaps& saved) = 0;
    virtual void Disarm() = 0;
};

// Switches the primary display to 1024 x 768 at start-up when it is not
// 1024 wide, restores the found mode at exit, and carries out the
// resolution menu.
class TScreenModeSwitcher {
public:
    explicit TScreenModeSwitcher(TDisplay& display, TRestoreGuard* guard = nullptr);

    void SwitchAtStart();
    void RestoreAtExit();
    bool SetResolution(std::uint16_t width, std::uint16_t height);
    void SetRefreshRate(std::uint32_t rate);

    bool SwitchedAtStart() const { return switchedAtStart_; }

private:
    TDisplay& display_;
    TRestoreGuard* guard_;
    bool switchedAtStart_ = false;
    TScreenCaps saved_;
    TDevMode startRecord_;
};
