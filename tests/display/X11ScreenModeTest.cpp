/*
 * Runs the switcher with the real X11 backend against a dummy Xorg server and reads the resulting
 * mode back from that server. It covers the start-up switch and its undoing, the menu items, and
 * modes the server does not have. The last tests set environment variables that decide whether a
 * display is opened at all, so they have to be set before CreateDisplay and removed before the
 * next case.
 */
#include <cstdlib>
#include <iterator>

#include "XorgScreenTest.h"
#include "display/DisplayLoader.h"
#include "display/ScreenModeSwitcher.h"
#include "ui/window/ResolutionItems.h"

namespace {

const TXMode FullHd{1920, 1080, 60};

// The switch changes the size and keeps the rate: 1440x960 at 75 Hz becomes 1024x768 at 75 Hz. A
// screen found at 1024x768 keeps its mode throughout.
struct TStartCase {
    const char* name;
    TXMode found;
    TXMode afterSwitch;
};

class X11StartAndExit : public XorgScreenTest, public testing::WithParamInterface<TStartCase> {};

TEST_P(X11StartAndExit, SwitchesTo1024x768AndRestoresTheFoundMode)
{
    const TStartCase& c = GetParam();
    // Asserted, because a restore to the found mode proves nothing unless the server was really in
    // it.
    ASSERT_TRUE(server->SetMode(c.found));
    ASSERT_EQ(server->CurrentMode(), c.found);

    const auto display = CreateDisplay();
    const auto guard = CreateRestoreGuard();
    TScreenModeSwitcher switcher(*display, *guard);
    switcher.SwitchAtStart();
    EXPECT_EQ(server->CurrentMode(), c.afterSwitch);

    switcher.RestoreAtExit();
    EXPECT_EQ(server->CurrentMode(), c.found);
}

INSTANTIATE_TEST_SUITE_P(X11ScreenMode, X11StartAndExit,
                         testing::Values(TStartCase{"From1920x1080", FullHd, {1024, 768, 60}},
                                         TStartCase{"From1280x1024", {1280, 1024, 60}, {1024, 768, 60}},
                                         TStartCase{"From1440x960At75", {1440, 960, 75}, {1024, 768, 75}},
                                         TStartCase{"Already1024x768", {1024, 768, 70}, {1024, 768, 70}}),
                         [](const testing::TestParamInfo<TStartCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

using X11ScreenMode = XorgScreenTest;

TEST_F(X11ScreenMode, MenuItemsThenExitRestoresTheStartMode)
{
    const auto display = CreateDisplay();
    TNullRestoreGuard noGuard;
    TScreenModeSwitcher switcher(*display, noGuard);
    switcher.SwitchAtStart();
    ASSERT_EQ(server->CurrentMode(), (TXMode{1024, 768, 60}));

    // The server has no 65 Hz mode: that item keeps the mode before it.
    const TXMode expected[] = {
        {1024, 768, 60}, {1024, 768, 60}, {1024, 768, 70}, {1024, 768, 75},
        {1440, 960, 70}, {1440, 960, 75}, {1440, 960, 80},
    };
    // Expected modes and menu items are paired by index, so a new item must get its row here.
    static_assert(std::size(expected) == std::size(ResolutionItems));
    for (std::size_t i = 0; i < std::size(ResolutionItems); ++i) {
        const TResolutionItem& item = ResolutionItems[i];
        SCOPED_TRACE(item.objectName);
        EXPECT_TRUE(switcher.SetResolution(item.width, item.height));
        // Gives no result to check; whether the rate was taken shows only in the mode read back
        // from the server.
        switcher.SetRefreshRate(item.refresh);
        EXPECT_EQ(server->CurrentMode(), expected[i]);
    }

    switcher.RestoreAtExit();
    EXPECT_EQ(server->CurrentMode(), FullHd);
}

// Both halves of a choice can fail on their own: 800x480 is no size of this server, and 65 Hz is
// no rate of it. Neither may move the screen from the mode it had.
TEST_F(X11ScreenMode, ModeMissingFromTheServerIsRefused)
{
    const auto display = CreateDisplay();
    TNullRestoreGuard noGuard;
    TScreenModeSwitcher switcher(*display, noGuard);
    EXPECT_FALSE(switcher.SetResolution(800, 480));
    switcher.SetRefreshRate(65);
    EXPECT_EQ(server->CurrentMode(), FullHd);
}

TEST_F(X11ScreenMode, WaylandSessionNeverSwitches)
{
    struct TSession {
        const char* variable;
        const char* value;
    };
    // Either variable alone marks the session as Wayland, so each is tried without the other.
    const TSession sessions[] = {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}};
    for (const TSession& session : sessions) {
        SCOPED_TRACE(session.variable);
        setenv(session.variable, session.value, 1);
        // There is still an object to call under Wayland; its requests just have no effect, and
        // the switcher needs no special case.
        const auto display = CreateDisplay();
        TNullRestoreGuard noGuard;
        TScreenModeSwitcher switcher(*display, noGuard);
        switcher.SwitchAtStart();
        EXPECT_FALSE(switcher.SwitchedAtStart());
        EXPECT_FALSE(switcher.SetResolution(1024, 768));
        switcher.SetRefreshRate(75);
        switcher.RestoreAtExit();
        EXPECT_EQ(server->CurrentMode(), FullHd);
        // The checks above use EXPECT, since an ASSERT would return early and leave the variable
        // set for the tests that follow.
        unsetenv(session.variable);
    }
}

// A known override wins over the session in both directions. The names are matched exactly, so X11
// in capitals counts as unknown: it is reported, and the session decides as if nothing had been
// set.
TEST_F(X11ScreenMode, DisplayOverrideDecidesOverTheSession)
{
    struct TCase {
        const char* name;
        const char* override;
        const char* waylandDisplay;
        bool switches;
        const char* said;
    };
    const TCase cases[] = {
        {"null on X11", "null", nullptr, false, ""},
        {"x11 under Wayland", "x11", "wayland-0", true, ""},
        {"unknown value", "bogus", nullptr, true,
         "kelvo-timer: KELVO_DISPLAY=bogus is neither null nor x11; ignored\n"},
        {"unknown value under Wayland", "X11", "wayland-0", false,
         "kelvo-timer: KELVO_DISPLAY=X11 is neither null nor x11; ignored\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same mode, even if the one before it failed to restore.
        ASSERT_TRUE(server->SetMode(FullHd));
        setenv("KELVO_DISPLAY", c.override, 1);
        if (c.waylandDisplay)
            setenv("WAYLAND_DISPLAY", c.waylandDisplay, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenSessionDisplay() != nullptr, c.switches);
        // The capture ends before CreateDisplay, so the text must be exactly what one
        // OpenSessionDisplay call writes, and empty for a known value.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        const auto display = CreateDisplay();
        TNullRestoreGuard noGuard;
        TScreenModeSwitcher switcher(*display, noGuard);
        switcher.SwitchAtStart();
        EXPECT_EQ(server->CurrentMode(), (c.switches ? TXMode{1024, 768, 60} : FullHd));
        switcher.RestoreAtExit();
        EXPECT_EQ(server->CurrentMode(), FullHd);
        unsetenv("KELVO_DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
}

} // namespace
