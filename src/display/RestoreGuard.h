#pragma once

#include <memory>
#include <string>

#include "display/Display.h"

// Keeps the mode found at start-up safe if the program dies without
// restoring it; armed only when start-up changed the mode. `layout` is the
// whole desktop as TDisplay::SaveLayout gave it (empty when it gave none),
// put back in preference to the one mode.
class TRestoreGuard {
public:
    virtual ~TRestoreGuard() = default;
    virtual void Arm(const TScreenCaps& saved, const std::string& layout) = 0;
    virtual void Disarm() = 0;
};

// The guard where the platform has none: nothing outlives the program.
class TNullRestoreGuard final : public TRestoreGuard {
public:
    void Arm(const TScreenCaps&, const std::string&) override {}
    void Disarm() override {}
};

// The guard of this platform. An armed guard that is destroyed without
// Disarm() restores the mode.
std::unique_ptr<TRestoreGuard> CreateRestoreGuard();
