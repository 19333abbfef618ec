#pragma once

#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "display/RestoreGuard.h"

// Records how the switcher arms and disarms its guard.
class TFakeRestoreGuard : public TRestoreGuard {
public:
    // With a display, also records how many modes it had applied at each Arm.
    explicit TFakeRestoreGuard(const TFakeDisplay* display = nullptr) : display_(display) {}

    void Arm(const TScreenCaps& saved, const std::string& layout) override
    {
        armedWith.push_back(saved);
        armedLayouts.push_back(layout);
        if (display_)
            modesAppliedWhenArmed.push_back(display_->applied.size());
    }
    void Disarm() override { ++disarmed; }

    std::vector<TScreenCaps> armedWith;
    std::vector<std::string> armedLayouts;
    std::vector<std::size_t> modesAppliedWhenArmed;
    int disarmed = 0;

private:
    const TFakeDisplay* display_;
};
