#include <gtest/gtest.h>

#include <QTest>
#include <thread>
#include <vector>

#include "ui/TickTimer.h"

namespace {

using namespace std::chrono_literals;

// The window's tick timer on the real boot clock, with a loop that stands
// still for a while, as it does behind a slow fsync.
TEST(TickTimer, KeepsItsPhaseThroughARestartAndAStallAndFiresOnceAfterIt)
{
    TTickTimer timer(nullptr);
    std::vector<TClock::Instant> fired;
    QObject::connect(&timer, &TTickTimer::timeout, [&fired] { fired.push_back(BootClock().Now()); });
    const TClock::Instant start = BootClock().Now();
    timer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 1; }, 3000));
    QTest::qWait(300);
    timer.start(); // running: keeps its phase
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 2; }, 3000));
    // Stands still past seconds 3 and 4.
    std::this_thread::sleep_for(2500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 4; }, 3000));
    timer.stop();
    QTest::qWait(1200);
    EXPECT_EQ(fired.size(), 4u) << "fired after stop";

    std::vector<TClock::Instant> since;
    for (const TClock::Instant at : fired)
        since.push_back(at - start);
    EXPECT_GE(since[0], 1s);
    EXPECT_GE(since[1], 2s);
    EXPECT_LT(since[1], 2300ms) << "the restart moved the second";
    // Once at the end of the stall, not once per missed second ...
    EXPECT_GE(since[2], 4500ms);
    EXPECT_LT(since[2], 4800ms);
    // ... and then back on the whole seconds from the start.
    EXPECT_GE(since[3], 5s);
    EXPECT_LT(since[3], 5300ms);
}

} // namespace
