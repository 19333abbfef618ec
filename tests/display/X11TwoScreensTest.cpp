// A laptop with a projector right of it, on a real server: the switch acts
// on the screen the count is on, the other keeps its mode, the desktop keeps
// no gap, and the layout found comes back at exit and after a kill.
#include <chrono>

#include "DriverProcess.h"
#include "XorgScreenTest.h"
#include "display/DisplayLoader.h"
#include "display/ScreenModeSwitcher.h"

namespace {

using namespace std::chrono_literals;

constexpr auto RestoreTimeout = 5s;

const TXOutputState Laptop{"DUMMY0", {1920, 1080, 60}, 0, 0};
const TXOutputState Projector{"DUMMY1", {1280, 800, 60}, 1920, 0};
const TXLayoutState Found{3200, 1080, {Laptop, Projector}};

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
    // The projector moves left with the laptop's right edge.
    TSwitchCase{"OnTheLaptop", "DUMMY0", false,
                {2304, 800, {{"DUMMY0", {1024, 768, 60}, 0, 0}, {"DUMMY1", {1280, 800, 60}, 1024, 0}}}},
    TSwitchCase{"OnTheProjector", "DUMMY1", false,
                {2944, 1080, {Laptop, {"DUMMY1", {1024, 768, 60}, 1920, 0}}}},
    // No name, or one no output has: the primary, as on one screen.
    TSwitchCase{"OnThePrimaryLaptop", "", false,
                {2304, 800, {{"DUMMY0", {1024, 768, 60}, 0, 0}, {"DUMMY1", {1280, 800, 60}, 1024, 0}}}},
    TSwitchCase{"OnThePrimaryProjector", "", true,
                {2944, 1080, {Laptop, {"DUMMY1", {1024, 768, 60}, 1920, 0}}}},
    TSwitchCase{"UnknownNameOnThePrimary", "HDMI-9", true,
                {2944, 1080, {Laptop, {"DUMMY1", {1024, 768, 60}, 1920, 0}}}}),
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
    EXPECT_EQ(server->Layout(),
              (TXLayoutState{2464, 960, {{"DUMMY0", {1024, 768, 60}, 0, 0}, {"DUMMY1", {1440, 960, 75}, 1024, 0}}}));

    switcher.RestoreAtExit();
    EXPECT_EQ(server->Layout(), Found);
}

TEST_F(TwoScreens, TheGuardianPutsTheWholeLayoutBackWhenTheProgramIsKilled)
{
    for (const char* screen : {"DUMMY0", "DUMMY1"}) {
        SCOPED_TRACE(screen);
        TDriverProcess driver({DISPLAY_TEST_DRIVER, "hold", screen});
        ASSERT_EQ(driver.Report(), "switched");
        ASSERT_NE(server->Layout(), Found);

        driver.KillGroup();
        EXPECT_EQ(server->WaitForLayout(Found, RestoreTimeout), Found);
    }
}

} // namespace
