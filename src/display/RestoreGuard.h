#pragma once

#include <memory>

#include "Display.h"

// Keeps the mode found at start-up safe if the program dies without
// restoring it; armed only when start-up changed the mode.
class TRestoreGuard {
public:
    virtual ~TRestoreGuard() = default;
    virtual void Arm(const TScreenCaps& saved) = 0;
    virtual void Disarm() = 0;
};

// The guard of this platform, or null where the platform has none. An
// armed guard that is destroyed without Disarm() restores the mode.
std::unique_ptr<TRestoreGuard> CreateRestoreGuard();
