#pragma once

#include "countdown/Clock.h"

// A clock that moves only when the test moves it.
class TManualClock : public TClock {
public:
    Instant Now() const override { return now_; }
    void Advance(Instant by) { now_ += by; }

private:
    // Far from zero, so nothing relies on a count starting at the epoch.
    Instant now_ = std::chrono::hours(1000);
};
