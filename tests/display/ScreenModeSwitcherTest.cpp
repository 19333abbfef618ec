/*
 * Drives TScreenModeSwitcher against a fake display and checks what it asks the platform to apply,
 * so no real screen changes. The start-up step goes to 1024x768 at the rate it found, arms the
 * restore guard with the old mode, and the exit step undoes it. Modes chosen from the menu go
 * through the same switcher but must not disturb what exit restores. The fakes record calls in
 * lists that keep growing, so a test that looks at one phase clears display.applied before it.
 */
#include <gtest/gtest.h>

#include "FakeDisplay.h"
#include "FakeRestoreGuard.h"
#include "display/ScreenModeSwitcher.h"
#include "ui/window/ResolutionItems.h"

namespace {

// The masks Windows expects, written out so a wrong constant shows.
constexpr std::uint32_t WholeModeMask = 0x580000;
// Width and height only: the 0x400000 bit that WholeModeMask adds for the refresh rate is left
// out.
constexpr std::uint32_t SizeMask = 0x180000;
constexpr std::uint32_t TemporaryFlags = 0;

using TApplied = TFakeDisplay::TApplied;

// One screen and how it answers, with the calls expected from it. The flag switched is not the
// same as tookPlace: it is also true when the template could not be read or the platform refused,
// where tookPlace is false.
struct TStartCase {
    const char* name;
    TScreenCaps screen;
    bool firstQueryWorks;
    std::int32_t applyResult;
    bool switched;
    bool tookPlace;
    std::vector<TApplied> atStart;
    std::vector<TApplied> atExit;
    std::vector<TScreenCaps> armedWith;
    // Counted over start and exit together, as the guard's count is not cleared between them: a
    // plain run gives 1, a refused switch 1 at start and 1 more at exit.
    int disarmed;
};

class StartAndExit : public testing::TestWithParam<TStartCase> {};

TEST_P(StartAndExit, SwitchesAndRestoresAsTheScreenRequires)
{
    const TStartCase& c = GetParam();
    TFakeDisplay display(c.screen);
    display.firstQueryWorks = c.firstQueryWorks;
    display.applyResult = c.applyResult;
    TFakeRestoreGuard guard;
    TScreenModeSwitcher switcher(display, guard);

    switcher.SwitchAtStart();
    EXPECT_EQ(switcher.SwitchedAtStart(), c.switched);
    EXPECT_EQ(switcher.StartSwitchTookPlace(), c.tookPlace);
    EXPECT_EQ(display.applied, c.atStart);
    EXPECT_EQ(guard.armedWith, c.armedWith);

    // Leaves only the exit step's calls for the comparison with atExit.
    display.applied.clear();
    switcher.RestoreAtExit();
    EXPECT_EQ(display.applied, c.atExit);
    EXPECT_EQ(guard.disarmed, c.disarmed);
}

// What the start-up and exit steps apply: the whole mode, not lastingly.
TApplied Whole(std::uint32_t width, std::uint32_t height, std::uint32_t refresh)
{
    // Whole(1024, 768, 60) gives {{0x580000, 1024, 768, 60}, 0}.
    return {{WholeModeMask, width, height, refresh}, TemporaryFlags};
}

// Names for true, so that a row of the table reads in words; a case that expects the opposite
// negates one, as in !Switches.
constexpr bool Readable = true;
constexpr bool Switches = true;
constexpr bool TakesPlace = true;

// clang-format off
INSTANTIATE_TEST_SUITE_P(ScreenModeSwitcher, StartAndExit, testing::Values(
    TStartCase{"Screen1280x1024", {1280, 1024, 60}, Readable, ChangeResults::Successful, Switches, TakesPlace,
               {Whole(1024, 768, 60)}, {Whole(1280, 1024, 60)}, {{1280, 1024, 60}}, 1},
    TStartCase{"Screen800x600", {800, 600, 72}, Readable, ChangeResults::Successful, Switches, TakesPlace,
               {Whole(1024, 768, 72)}, {Whole(800, 600, 72)}, {{800, 600, 72}}, 1},
    TStartCase{"Screen1024x600", {1024, 600, 60}, Readable, ChangeResults::Successful, !Switches, !TakesPlace,
               {}, {}, {}, 0},
    // Nothing was saved, so exit has nothing to go back to.
    TStartCase{"TemplateUnreadable", {1920, 1080, 75}, !Readable, ChangeResults::Successful,
               Switches, !TakesPlace, {}, {}, {}, 0},
    // The screen kept its mode: the guardian goes at once, exit still restores.
    TStartCase{"SwitchRefused", {1920, 1080, 75}, Readable, ChangeResults::BadMode, Switches, !TakesPlace,
               {Whole(1024, 768, 75)}, {Whole(1920, 1080, 75)}, {{1920, 1080, 75}}, 2}),
    [](const testing::TestParamInfo<TStartCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

TEST(ScreenModeSwitcher, ArmsTheGuardBeforeItSwitches)
{
    TFakeDisplay display({1920, 1080, 60});
    // The guard is given the display so that it can note how many modes had been applied when it
    // was armed.
    TFakeRestoreGuard guard(&display);
    TScreenModeSwitcher switcher(display, guard);
    switcher.SwitchAtStart();
    ASSERT_EQ(display.applied.size(), 1u);
    // Arming after the switch would record 1 here, and a program killed between the two steps
    // would leave the screen switched with nobody to restore it.
    EXPECT_EQ(guard.modesAppliedWhenArmed, std::vector<std::size_t>{0});
    EXPECT_EQ(guard.disarmed, 0);
}

// A backend that knows the whole desktop hands it to the guard and gets it
// back at exit, instead of the one mode: that mode belongs to a screen that
// may be gone by then, and must not land on another in its place.
TEST(ScreenModeSwitcher, PutsTheWholeLayoutBackWhereTheBackendKeepsOne)
{
    // The switcher treats this text as opaque: the same string has to reach the guard at start-up
    // and the display at exit.
    const std::string layout = "3200,1080;63,107,0,0,1,66;64,110,1920,0,1,67";
    TFakeDisplay display({1920, 1080, 60});
    display.layout = layout;
    TFakeRestoreGuard guard;
    TScreenModeSwitcher switcher(display, guard);
    switcher.SwitchAtStart();
    EXPECT_EQ(guard.armedLayouts, std::vector<std::string>{layout});
    ASSERT_EQ(display.applied, std::vector<TApplied>{Whole(1024, 768, 60)});

    display.applied.clear();
    switcher.RestoreAtExit();
    EXPECT_EQ(display.restoredLayouts, std::vector<std::string>{layout});
    EXPECT_TRUE(display.applied.empty());
    EXPECT_EQ(guard.disarmed, 1);
}

// The mode to return to is fixed at start-up. Whatever the menu items choose afterwards, exit
// applies 1920x1080 at 60 Hz, not the mode that was current before the last item.
TEST(ScreenModeMenu, ItemsAfterStartUpSwitchLeaveTheExitModeAlone)
{
    TFakeDisplay display({1920, 1080, 60});
    TFakeRestoreGuard guard;
    TScreenModeSwitcher switcher(display, guard);
    switcher.SwitchAtStart();

    for (const TResolutionItem& item : ResolutionItems) {
        SCOPED_TRACE(item.objectName);
        display.applied.clear();
        EXPECT_TRUE(switcher.SetResolution(item.width, item.height));
        switcher.SetRefreshRate(item.refresh);
        // Each item makes two calls in this order: the size for this session only, then the rate,
        // lastingly.
        ASSERT_EQ(display.applied.size(), 2u);
        const TApplied& size = display.applied[0];
        EXPECT_EQ(size.mode.fields, SizeMask);
        EXPECT_EQ(size.mode.width, item.width);
        EXPECT_EQ(size.mode.height, item.height);
        EXPECT_EQ(size.flags, TemporaryFlags);
        // The rate request is built on the mode the display reports as current, so it carries that
        // mode's fields and the size just set, with only the refresh rate replaced.
        const TApplied expectedRate{{display.currentFields, item.width, item.height, item.refresh},
                                    ChangeFlags::Lasting};
        EXPECT_EQ(display.applied[1], expectedRate);
    }
    EXPECT_TRUE(switcher.SwitchedAtStart());
    // Still the one arming from start-up; another would hand the guard a menu mode as the one to
    // restore.
    EXPECT_EQ(guard.armedWith.size(), 1u);

    display.applied.clear();
    switcher.RestoreAtExit();
    EXPECT_EQ(display.applied, std::vector<TApplied>{Whole(1920, 1080, 60)});
}

// A screen already 1024 wide is not switched at start-up, so exit has nothing to undo. The two
// applies are the menu's own, and 1440x960 at 75 Hz stays.
TEST(ScreenModeMenu, ModeChosenOnA1024WideScreenOutlivesTheProgram)
{
    TFakeDisplay display({1024, 768, 60});
    TNullRestoreGuard noGuard;
    TScreenModeSwitcher switcher(display, noGuard);
    switcher.SwitchAtStart();
    switcher.SetResolution(1440, 960);
    switcher.SetRefreshRate(75);

    switcher.RestoreAtExit();
    EXPECT_EQ(display.applied.size(), 2u);
    EXPECT_EQ(display.screen, (TScreenCaps{1440, 960, 75}));
}

TEST(ScreenModeMenu, SetResolutionTellsWhetherThePlatformAccepted)
{
    struct TCase {
        bool firstQueryWorks;
        std::int32_t applyResult;
        std::size_t applies;
        bool accepted;
    };
    // An unreadable first mode ends SetResolution before it applies anything, hence 0 applies. A
    // refusal is known only after the one apply, so those rows count 1 and still report false.
    const TCase cases[] = {
        {true, ChangeResults::Successful, 1, true},
        {true, ChangeResults::BadMode, 1, false},
        {true, ChangeResults::Failed, 1, false},
        {false, ChangeResults::Successful, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "query " << c.firstQueryWorks << ", result " << c.applyResult);
        TFakeDisplay display({1024, 768, 60});
        display.firstQueryWorks = c.firstQueryWorks;
        display.applyResult = c.applyResult;
        TNullRestoreGuard noGuard;
        TScreenModeSwitcher switcher(display, noGuard);
        EXPECT_EQ(switcher.SetResolution(1440, 960), c.accepted);
        EXPECT_EQ(display.applied.size(), c.applies);
    }
}

// SetRefreshRate needs the current mode as its base. Without one it applies nothing, rather than a
// request with an unknown size.
TEST(ScreenModeMenu, UnreadableCurrentModeLeavesTheRateAlone)
{
    TFakeDisplay display({1024, 768, 60});
    display.currentQueryWorks = false;
    TNullRestoreGuard noGuard;
    TScreenModeSwitcher switcher(display, noGuard);
    switcher.SetRefreshRate(75);
    EXPECT_TRUE(display.applied.empty());
}

} // namespace
