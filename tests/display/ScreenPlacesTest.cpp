/*
 * Checks the arithmetic that keeps a desktop of several screens joined when one of them changes
 * size. FollowResize moves the screens right of or below the changed one by the difference, and
 * AnchoredAtOrigin then shifts the whole desktop so that a chosen screen sits at 0,0. Both work on
 * plain lists of places, so no display is needed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "display/ScreenPlaces.h"

// Read by GoogleTest when a case fails.
static void PrintTo(const TScreenPlace& place, std::ostream* out)
{
    *out << place.width << "x" << place.height << "+" << place.x << "+" << place.y;
}

namespace {

// The changed screen is given by its index in before, and width and height are its new size. An
// index past the end, such as 3 in a list of one, must return the list as it was.
struct TFollowCase {
    const char* name;
    std::vector<TScreenPlace> before;
    std::size_t changed;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<TScreenPlace> after;
};

class FollowResizeCases : public testing::TestWithParam<TFollowCase> {};

TEST_P(FollowResizeCases, KeepsTheScreensTouchingWithoutOverlap)
{
    const TFollowCase& c = GetParam();
    // The changed screen keeps its own corner. Growing from 1024 to 1440 adds 416, so the
    // neighbours at x 1024 and 2304 go to 1440 and 2720.
    EXPECT_EQ(FollowResize(c.before, c.changed, c.width, c.height), c.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ScreenPlaces, FollowResizeCases, testing::Values(
    TFollowCase{"LaptopShrinksProjectorMovesLeft",
                {{0, 0, 1920, 1080}, {1920, 0, 1280, 800}}, 0, 1024, 768,
                {{0, 0, 1024, 768}, {1024, 0, 1280, 800}}},
    TFollowCase{"ProjectorRightOfItChangesAlone",
                {{0, 0, 1920, 1080}, {1920, 0, 1280, 800}}, 1, 1024, 768,
                {{0, 0, 1920, 1080}, {1920, 0, 1024, 768}}},
    TFollowCase{"ScreenBelowMovesUp",
                {{0, 0, 1920, 1080}, {0, 1080, 1280, 800}}, 0, 1024, 768,
                {{0, 0, 1024, 768}, {0, 768, 1280, 800}}},
    TFollowCase{"ScreenLeftOfItStays",
                {{-1280, 0, 1280, 800}, {0, 0, 1920, 1080}}, 1, 1024, 768,
                {{-1280, 0, 1280, 800}, {0, 0, 1024, 768}}},
    TFollowCase{"GrowingPushesTheRowRight",
                {{0, 0, 1024, 768}, {1024, 0, 1280, 800}, {2304, 0, 800, 600}}, 0, 1440, 960,
                {{0, 0, 1440, 960}, {1440, 0, 1280, 800}, {2720, 0, 800, 600}}},
    TFollowCase{"UnknownScreenChangesNothing",
                {{0, 0, 1920, 1080}}, 3, 1024, 768,
                {{0, 0, 1920, 1080}}}),
    [](const testing::TestParamInfo<TFollowCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

// Windows keeps its primary monitor at 0,0: a monitor left of it that
// shrinks moves the primary back there, and the desktop with it.
TEST(ScreenPlaces, ALeftMonitorThatShrinksKeepsThePrimaryAtTheOrigin)
{
    const std::vector<TScreenPlace> desktop{{-1280, 0, 1280, 800}, {0, 0, 1920, 1080}};
    const std::vector<TScreenPlace> expected{{-1024, 0, 1024, 768}, {0, 0, 1920, 1080}};
    // Shrinking from 1280 to 1024 pulls the primary from x 0 to -256. Anchoring on index 1 adds
    // 256 to both, which gives -1024 and 0.
    EXPECT_EQ(AnchoredAtOrigin(FollowResize(desktop, 0, 1024, 768), 1), expected);
}

} // namespace
