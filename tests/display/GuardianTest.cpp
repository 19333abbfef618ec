/*
 * Runs the display test driver as a process of its own against a live X server and checks the mode
 * the screen ends in: the found one after a kill, the switched one after a disarm.
 */
#include <chrono>

#include "DriverProcess.h"
#include "XorgScreenTest.h"

namespace {

using namespace std::chrono_literals;

constexpr auto RestoreTimeout = 5s;

using Guardian = XorgScreenTest;

const TXMode FullHd{1920, 1080, 60};
const TXMode Switched{1024, 768, 60};

TEST_F(Guardian, RestoresTheFoundModeWhenTheProgramIsKilled)
{
    TDriverProcess driver({DISPLAY_TEST_DRIVER, "hold"});
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(server->CurrentMode(), Switched);

    // Nothing in the driver's group outlives this, so the restore has to come from outside it.
    driver.KillGroup();
    EXPECT_EQ(server->WaitForMode(FullHd, RestoreTimeout), FullHd);
}

TEST_F(Guardian, LeavesTheScreenAloneAfterDisarm)
{
    TDriverProcess driver({DISPLAY_TEST_DRIVER, "disarm"});
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(driver.Wait(), 0);
    // Disarm reaps the guardian, so by now it has made its choice.
    EXPECT_EQ(server->CurrentMode(), Switched);
}

} // namespace
