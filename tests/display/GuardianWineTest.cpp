// The Windows program's guardian under Wine, whose display driver carries
// ChangeDisplaySettings to the X server: a real mode change, and a real
// restore after the program is killed.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "DriverProcess.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "TwoScreenLayouts.h"
#include "XorgScreenTest.h"

namespace {

using namespace std::chrono_literals;

// A guardian under Wine starts as a Windows process, which takes a while.
constexpr auto RestoreTimeout = 30s;

const TXMode FullHd{1920, 1080, 60};
const TXMode Switched{1024, 768, 60};

// The Windows build and the Wine prefix of windows.UnitTestsUnderWine.
class GuardianUnderWine : public XorgScreenTest {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(std::filesystem::exists(WINDOWS_DISPLAY_TEST_DRIVER) && OnPath("wine")
                                  ? ""
                                  : "no Windows build under Wine here (windows.UnitTestsUnderWine)");
        XorgScreenTest::SetUp();
        setenv("WINEPREFIX", WINDOWS_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
    }

    // Wine's services of this prefix hold the server until they go.
    void TearDown() override { RunCommand("wineserver -k 2>/dev/null"); }
};

TEST_F(GuardianUnderWine, RestoresTheFoundModeWhenTheProgramIsKilled)
{
    TDriverProcess driver({"wine", WINDOWS_DISPLAY_TEST_DRIVER, "hold"});
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(server->CurrentMode(), Switched);

    driver.KillProcess();
    EXPECT_EQ(server->WaitForMode(FullHd, RestoreTimeout), FullHd);
}

TEST_F(GuardianUnderWine, LeavesTheScreenAloneAfterDisarm)
{
    TDriverProcess driver({"wine", WINDOWS_DISPLAY_TEST_DRIVER, "disarm"});
    ASSERT_EQ(driver.Report(), "switched");
    ASSERT_EQ(driver.Wait(), 0);
    EXPECT_EQ(server->CurrentMode(), Switched);
}

// Wine shows each lit XRandR output as a monitor, the primary one first.
struct TMonitorCase {
    const char* device;
    TXLayoutState switched;
};

TEST_F(GuardianUnderWine, SwitchesTheNamedMonitorAndTheGuardianPutsTheWholeDesktopBack)
{
    ASSERT_TRUE(server->AddProjector());
    ASSERT_EQ(server->Layout(), Found);
    const TMonitorCase cases[] = {
        {"\\\\.\\DISPLAY1", LaptopSwitched},
        {"\\\\.\\DISPLAY2", ProjectorSwitched},
    };
    for (const TMonitorCase& c : cases) {
        SCOPED_TRACE(c.device);
        TDriverProcess driver({"wine", WINDOWS_DISPLAY_TEST_DRIVER, "hold", c.device});
        ASSERT_EQ(driver.Report(), "switched");
        EXPECT_EQ(server->WaitForLayout(c.switched, RestoreTimeout), c.switched);

        driver.KillProcess();
        EXPECT_EQ(server->WaitForLayout(Found, RestoreTimeout), Found);
    }
}

} // namespace
