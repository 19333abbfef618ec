// A laptop with a projector right of it, on a real server: the switch acts
// on the screen the count is on, the other keeps its mode, the desktop keeps
// no gap, and the layout found comes back at exit and after a kill.
#include <chrono>
#include <utility>

#include "DriverProcess.h"
#include "TwoScreenLayouts.h"
#include "XorgScreenTest.h"
#include "display/DisplayLoader.h"
#include "display/ScreenModeSwitcher.h"

namespace {

using namespace std::chrono_literals;

constexpr auto RestoreTimeout = 5s;

class TwoScreens : public XorgScreenTest {
protected:
    void SetUp() override
    {
        XorgScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(server->AddProjector(ProjectorIsPrimary()));
        ASSERT_EQ(server->Layout(), Found);
    }

    virtual bool ProjectorIsPrimary() const { return false; }
};

struct TSwitchCase {
    const char* name;
    const char* screen;
    bool projectorPrimary;
    TXLayoutState switched;
};

class TwoScreensSwitch : public TwoScreens, public testing::WithParamInterface<TSwitchCase> {
protected:
    bool ProjectorIsPrimary() const override { return GetParam().projectorPrimary; }
};

TEST_P(TwoScreensSwitch, ChangesTheCountsScreenOnlyAndPutsEveryOutputBack)
{
    const TSwitchCase& c = GetParam();
    const auto display = CreateDisplay();
    const auto guard = CreateRestoreGuard();
    TScreenModeSwitcher switcher(*display, *guard);
    switcher.SetScreen(c.screen);
    switcher.SwitchAtStart();
    EXPECT_TRUE(switcher.StartSwitchTookPlace());
    EXPECT_EQ(server->Layout(), c.switched);

    switcher.RestoreAtExit();
    EXPECT_EQ(server->Layout(), Found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(X11ScreenMode, TwoScreensSwitch, testing::Values(
    TSwitchCase{"OnTheLaptop", "DUMMY0", false, LaptopSwitched},
    TSwitchCase{"OnTheProjector", "DUMMY1", false, ProjectorSwitched},
    // No name, or one no output has: the primary, as on one screen.
    TSwitchCase{"OnThePrimaryLaptop", "", false, LaptopSwitched},
    TSwitchCase{"OnThePrimaryProjector", "", true, ProjectorSwitched},
    TSwitchCase{"UnknownNameOnThePrimary", "HDMI-9", true, ProjectorSwitched}),
    [](const testing::TestParamInfo<TSwitchCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

TEST_F(TwoScreens, MenuItemsFollowTheCountToTheProjector)
{
    const auto display = CreateDisplay();
    TNullRestoreGuard noGuard;
    TScreenModeSwitcher switcher(*display, noGuard);
    switcher.SwitchAtStart();
    ASSERT_EQ(server->Layout().outputs.at(0).mode, (TXMode{1024, 768, 60}));

    // The count is moved to the projector: the items act there, and the
    // laptop keeps the start-up mode.
    switcher.SetScreen("DUMMY1");
    EXPECT_TRUE(switcher.SetResolution(1440, 960));
    switcher.SetRefreshRate(75);
    EXPECT_EQ(
        server->Layout(),
        (TXLayoutState{2464, 960, {{"DUMMY0", {1024, 768, 60}, 0, 0}, {"DUMMY1", {1440, 960, 75}, 1024, 0}}}));

    switcher.RestoreAtExit();
    EXPECT_EQ(server->Layout(), Found);
}

TEST_F(TwoScreens, TheGuardianPutsTheWholeLayoutBackWhenTheProgramIsKilled)
{
    const std::pair<const char*, TXLayoutState> cases[] = {{"DUMMY0", LaptopSwitched},
                                                           {"DUMMY1", ProjectorSwitched}};
    for (const auto& [screen, switched] : cases) {
        SCOPED_TRACE(screen);
        TDriverProcess driver({DISPLAY_TEST_DRIVER, "hold", screen});
        ASSERT_EQ(driver.Report(), "switched");
        ASSERT_EQ(server->Layout(), switched);

        driver.KillGroup();
        EXPECT_EQ(server->WaitForLayout(Found, RestoreTimeout), Found);
    }
}

} // namespace
