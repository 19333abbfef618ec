// The system's wall clock and time zone, as the system under test offers them.
#include "countdown/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

std::int64_t SystemNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(SystemWallClock, IsTheSystemsClock)
{
    const std::int64_t before = SystemNowMs();
    const std::int64_t now = SystemWallClock().NowUtcMs();
    const std::int64_t after = SystemNowMs();
    // Windows' clock moves in steps of up to 16 ms.
    EXPECT_GE(now, before - 32);
    EXPECT_LE(now, after + 32);
}

// A local time read from an instant gives that instant back, to the second,
// and agrees with the C library's own reading, after 2038 too.
TEST(SystemWallClock, ReadsLocalTimeAndBack)
{
    const TWallClock& wall = SystemWallClock();
    for (const std::int64_t at : {SystemNowMs(), std::int64_t{1799049600999}, std::int64_t{4102444800000}}) {
        const TLocalTime local = wall.ToLocal(at);
        EXPECT_EQ(wall.FromLocal(local), at / 1000 * 1000) << at;
        EXPECT_GE(local.month, 1);
        EXPECT_LE(local.month, 12);
        EXPECT_LT(local.hour, 24);
    }
    const std::time_t now = std::time(nullptr);
    const std::tm* system = std::localtime(&now);
    const TLocalTime local = wall.ToLocal(std::int64_t{now} * 1000);
    EXPECT_EQ(local.year, system->tm_year + 1900);
    EXPECT_EQ(local.day, system->tm_mday);
    EXPECT_EQ(local.hour, system->tm_hour);
    EXPECT_EQ(local.minute, system->tm_min);
}

} // namespace
