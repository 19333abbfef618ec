// The Win32 display backend against the system's own display settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "FakeDisplay.h"
#include "display/Win32Display.h"

namespace {

// GoogleTest builds a new fixture for each test, so each one works on a backend it opened itself.
class Win32Display : public testing::Test {
protected:
    std::unique_ptr<TDisplay> display = OpenWin32Display();
};

TEST_F(Win32Display, TheCurrentModeIsTheScreenTheDeviceContextReports)
{
    TDevMode current;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
    // Masked because the system may report more fields; both size and frequency have to be among
    // them.
    EXPECT_EQ(current.fields & DevModeFields::SizeAndFrequency, DevModeFields::SizeAndFrequency) << current;
    const TScreenCaps caps = display->CurrentCaps();
    EXPECT_GT(caps.width, 0u);
    EXPECT_EQ(caps, (TScreenCaps{current.width, current.height, current.frequency}));
    EXPECT_EQ(display->ScreenWidth(), current.width);
}

TEST_F(Win32Display, ListsTheModesFromTheFirstOnAndEndsTheList)
{
    TDevMode first;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::First, first));
    EXPECT_GT(first.width, 0u);
    EXPECT_GT(first.height, 0u);
    TDevMode beyond;
    // A number far past the last mode has to fail, as a loop counting up from the first mode has
    // no other sign of the end.
    EXPECT_FALSE(display->QueryMode(1'000'000, beyond));
}

TEST_F(Win32Display, TakesTheCurrentModeAndRefusesOneTheScreenCannotShow)
{
    TDevMode current;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
    // Asking for the mode already in use exercises the success path without changing the desktop.
    EXPECT_EQ(display->ApplyMode(current, ChangeFlags::Temporary), ChangeResults::Successful);
    const TDevMode impossible{DevModeFields::Size, 12345, 6789, 0};
    EXPECT_EQ(display->ApplyMode(impossible, ChangeFlags::Temporary), ChangeResults::BadMode);
    // The refused request must leave the screen as it was.
    EXPECT_EQ(display->CurrentCaps(), (TScreenCaps{current.width, current.height, current.frequency}));
}

// Asks Windows directly, so that the expected names do not come from the backend under test.
std::vector<std::string> DesktopDevices()
{
    std::vector<std::string> devices;
    DISPLAY_DEVICEA device{};
    // EnumDisplayDevicesA needs the structure's size filled in before the call.
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i) {
        // Adapters that are not part of the desktop are left out, as they show no current mode to
        // compare.
        if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)
            devices.push_back(device.DeviceName);
    }
    return devices;
}

TEST_F(Win32Display, EachDesktopDeviceCanBeSelectedByItsNameAndAnUnknownOneIsThePrimary)
{
    TDevMode primary;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, primary));
    const auto devices = DesktopDevices();
    ASSERT_FALSE(devices.empty());
    for (const std::string& device : devices) {
        SCOPED_TRACE(device);
        display->SelectScreen(device);
        DEVMODEA expected{};
        expected.dmSize = sizeof expected;
        ASSERT_TRUE(EnumDisplaySettingsA(device.c_str(), ENUM_CURRENT_SETTINGS, &expected));
        TDevMode current;
        ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
        EXPECT_EQ(current.width, expected.dmPelsWidth);
        EXPECT_EQ(display->CurrentCaps(), (TScreenCaps{current.width, current.height, current.frequency}));
    }
    // The loop leaves its last device selected, so this also shows that an unknown name goes back
    // to the primary instead of keeping the earlier choice.
    display->SelectScreen("\\\\.\\DISPLAY99");
    TDevMode current;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
    EXPECT_EQ(current, primary);
}

// Saving, restoring and saving again must give the same text, so a restore loses nothing that the
// layout records.
TEST_F(Win32Display, TheSavedLayoutNamesEveryDeviceAndGoesBackAsItWas)
{
    const std::string layout = display->SaveLayout();
    for (const std::string& device : DesktopDevices())
        EXPECT_NE(layout.find(device + ","), std::string::npos) << layout;
    EXPECT_EQ(layout.find(' '), std::string::npos) << "one argument on the guardian's command line: " << layout;
    EXPECT_TRUE(display->RestoreLayout(layout));
    EXPECT_EQ(display->SaveLayout(), layout);
    // No text at all, a name without numbers, too few numbers, and words in place of numbers: each
    // has to be refused.
    for (const char* broken : {"", "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1,800,600", "\\\\.\\DISPLAY1,a,b,c,d,e"})
        EXPECT_FALSE(display->RestoreLayout(broken)) << broken;
}

} // namespace
