// The Windows wake lock, read back through the thread's execution state.
#include "wakelock/ScreenWakeLock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The state in force: a call without ES_CONTINUOUS only nudges the idle
// timer once, leaves the lasting state as it is and returns it.
EXECUTION_STATE LastingState()
{
    return SetThreadExecutionState(ES_DISPLAY_REQUIRED) &
           (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

constexpr EXECUTION_STATE KeptOn = ES_CONTINUOUS | ES_DISPLAY_REQUIRED;
constexpr EXECUTION_STATE Free = ES_CONTINUOUS;

TEST(ScreenWakeLockWin32, HoldsTheDisplayOnUntilReleased)
{
    const auto lock = CreateScreenWakeLock();
    lock->Hold(nullptr);
    EXPECT_EQ(LastingState(), KeptOn);
    lock->Hold(nullptr);
    EXPECT_EQ(LastingState(), KeptOn) << "holding twice";
    lock->Release();
    EXPECT_EQ(LastingState(), Free);
    lock->Release();
    EXPECT_EQ(LastingState(), Free) << "releasing twice";
    lock->Hold(nullptr);
    EXPECT_EQ(LastingState(), KeptOn) << "held again";
}

TEST(ScreenWakeLockWin32, ALockGoneReleasesWhatItHeld)
{
    CreateScreenWakeLock()->Hold(nullptr);
    EXPECT_EQ(LastingState(), Free);
}

} // namespace
