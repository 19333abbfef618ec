// The machine's boot clock, as the system under test offers it.
#include "countdown/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Windows' tick count moves in steps of up to 16 ms.
constexpr auto Granularity = 32ms;

// A reading of the boot clock between two of the steady clock, so that a
// pause between the calls cannot pass for a clock that runs wrong.
struct TBracketed {
    std::chrono::steady_clock::time_point before;
    TClock::Instant boot;
    std::chrono::steady_clock::time_point after;
};

TBracketed Read()
{
    TBracketed reading;
    reading.before = std::chrono::steady_clock::now();
    reading.boot = BootClock().Now();
    reading.after = std::chrono::steady_clock::now();
    return reading;
}

} // namespace

TEST(BootClock, RunsAtTheRateOfRealTime)
{
    const TBracketed start = Read();
    std::this_thread::sleep_for(300ms);
    const TBracketed end = Read();

    const auto elapsed = end.boot - start.boot;
    EXPECT_GE(elapsed, end.before - start.after - Granularity);
    EXPECT_LE(elapsed, end.after - start.before + Granularity);
}

TEST(BootClock, NeverGoesBack)
{
    TClock::Instant previous = BootClock().Now();
    for (int i = 0; i < 100000; ++i) {
        const TClock::Instant now = BootClock().Now();
        ASSERT_GE(now, previous);
        previous = now;
    }
}
