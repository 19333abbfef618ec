#pragma once

#include <vector>

#include "FakeDisplay.h"
#include "RestoreGuard.h"

// Records how the switcher arms and disarms its guard.
class TFakeRestoreGuard : public TRestoreGuard {
public:
    void Arm(const TScreenCaps& saved) override { armedWith.push_back(saved); }
    void Disarm() override { ++disarmed; }

    std::vector<TScreenCaps> armedWith;
    int disarmed = 0;
};
