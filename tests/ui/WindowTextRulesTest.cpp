#include <gtest/gtest.h>

#include "ui/dialogs/ErrorText.h"
#include "ui/window/WholeNumberField.h"

namespace {

TEST(WholeNumberField, KeepsTheLastWholeNumberItHeld)
{
    TWholeNumberField field(10);
    EXPECT_EQ(field.Value(), 10);
    // Text that does not parse as a whole is ignored, so "3x" later leaves 3 in place.
    for (const char* text : {"", "abc", "1e3"})
        field.Update(text);
    EXPECT_EQ(field.Value(), 10);
    field.Update("3");
    field.Update("3x");
    EXPECT_EQ(field.Value(), 3);
    field.Update("-2");
    EXPECT_EQ(field.Value(), -2);
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt)
{
    // The last character is compared with '.': '/' comes just after it and gets a stop, '!' and
    // ')' come before it and do not.
    const std::pair<const char*, const char*> cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Unable to write to /tmp/config.ini", "Unable to write to /tmp/config.ini."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(see above)", "(see above)"},
        {"ends in a slash/", "ends in a slash/."},
        {"count 9", "count 9."},
        {"失败", "失败."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

} // namespace
