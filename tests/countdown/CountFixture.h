#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualClock.h"
#include "RecordingView.h"
#include "countdown/Countdown.h"

// A count on a manual clock, told what its window shows and plays.
struct TCountFixture : ::testing::Test {
    TRecordingView view;
    TManualClock clock;
    TCountdown countdown{view, nullptr, clock};

    void StartWith(std::int32_t seconds)
    {
        countdown.SetDurationText(std::to_string(seconds));
        countdown.Start();
        view.Take();
    }
    // A tick that comes `after` the one before it (or the start): what the
    // window was told meanwhile.
    std::vector<std::string> TickAfter(TClock::Instant after)
    {
        clock.Advance(after);
        countdown.Tick();
        return view.Take();
    }
};
