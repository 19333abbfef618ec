// The Win32 display backend against the system's own display settings.
#include <gtest/gtest.h>

#include "FakeDisplay.h"
#include "display/Win32Display.h"

namespace {

// Each test gets a fixture of its own, and with it a newly opened display.
class Win32Display : public testing::Test {
protected:
    std::unique_ptr<TDisplay> display = OpenWin32Display();
};

TEST_F(Win32Display, TheCurrentModeIsTheScreenTheDeviceContextReports)
{
    TDevMode current;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
    // The system may fill in further fields, so only the size and frequency bits are compared.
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
    // Far beyond the modes a screen lists, so the query has to report the end of the list by
    // returning false.
    EXPECT_FALSE(display->QueryMode(1'000'000, beyond));
}

TEST_F(Win32Display, TakesTheCurrentModeAndRefusesOneTheScreenCannotShow)
{
    TDevMode current;
    ASSERT_TRUE(display->QueryMode(ModeNumbers::Current, current));
    // Applying the mode already in use tests acceptance without moving the screen to another one.
    EXPECT_EQ(display->ApplyMode(current, ChangeFlags::Temporary), ChangeResults::Successful);
    const TDevMode impossible{DevModeFields::Size, 12345, 6789, 0};
    EXPECT_EQ(display->ApplyMode(impossible, ChangeFlags::Temporary), ChangeResults::BadMode);
    // A refused mode must leave the screen as it was before both calls.
    EXPECT_EQ(display->CurrentCaps(), (TScreenCaps{current.width, current.height, current.frequency}));
}

} // namespace
