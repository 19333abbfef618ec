/*
 * Checks, from tables of cases and without an X server, how a refresh rate is worked out from a
 * mode's timing and how a partly filled mode request is matched against a list of offered modes.
 * The matching cases share one list and refer to its entries by id, both for the mode the screen
 * starts in and for the one expected.
 */
#include <gtest/gtest.h>

#include "display/ModeLine.h"

namespace {

TEST(ModeLine, RefreshIsRoundedToWholeHertz)
{
    struct TCase {
        TModeTiming timing;
        std::uint32_t hertz;
    };
    // The rate is dotClock / (hTotal * vTotal), doubled for interlace and halved for double scan:
    // 74250000 / (2200 * 1125) is 30, so 60; 50350000 / (800 * 525) is 119.88, so 59.94 and then
    // 60. A zero total has to give 0, not a division by zero.
    const TCase cases[] = {
        {{172800000, 2576, 1118}, 60},           // 60.00
        {{148351648, 2200, 1125}, 60},           // 59.94 rounds up
        {{75000000, 1328, 806}, 70},             // 70.07
        {{78750000, 1312, 800}, 75},             // 75.03
        {{31500000, 840, 500}, 75},              // 75.00
        {{108000000, 1688, 1066}, 60},           // 60.02
        {{25175000, 800, 525}, 60},              // 59.94
        {{104000000, 1600, 1000}, 65},           // 65.00
        {{64500000, 1000, 1000}, 65},            // 64.5 rounds half up
        {{74250000, 2200, 1125, true}, 60},      // interlaced: two fields a frame
        {{50350000, 800, 525, false, true}, 60}, // double scan: each line twice
        {{0, 0, 0}, 0},
        {{65000000, 1344, 0}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.timing.dotClock << " / " << c.timing.hTotal << " x " << c.timing.vTotal);
        EXPECT_EQ(RefreshHz(c.timing), c.hertz);
    }
}

// The dummy X server's list, in its order: several rates per size.
const std::vector<TModeLine> Offered = {
    {1, 1920, 1080, 60}, {2, 1440, 960, 80}, {3, 1440, 960, 75}, {4, 1440, 960, 70}, {5, 1280, 1024, 60},
    {6, 1024, 768, 75},  {7, 1024, 768, 70}, {8, 1024, 768, 60}, {9, 1024, 768, 70},
};
constexpr std::uint32_t W = DevModeFields::Width;
constexpr std::uint32_t H = DevModeFields::Height;
constexpr std::uint32_t F = DevModeFields::Frequency;

struct TPickCase {
    const char* name;
    unsigned long currentId;
    TDevMode request;
    unsigned long pickedId; // 0: none fits
};

class PickMode : public testing::TestWithParam<TPickCase> {};

TEST_P(PickMode, FindsTheRequestedModeOrNone)
{
    const TPickCase& c = GetParam();
    // Holds only while the ids in Offered run from 1 without gaps, in list order.
    const TModeLine& current = Offered.at(c.currentId - 1);
    // The leading :: reaches the function under test; a plain PickMode would name the fixture
    // class here.
    const auto picked = ::PickMode(Offered, current, c.request);
    if (c.pickedId == 0) {
        // The message is evaluated only when the check fails, so an empty result is not
        // dereferenced.
        EXPECT_FALSE(picked.has_value()) << "picked mode " << picked->id;
    } else {
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->id, c.pickedId);
    }
}

// Values whose field bit is not set must be ignored: SizeKeepsCurrentRate carries 75 but gets id
// 8, at the current 60 Hz. A size without the current rate takes the highest one, so 1440 x 960
// from 60 Hz gives id 2 at 80. Rates 0 and 1 leave the choice open, and the current rate wins if
// offered: 75 Hz from id 3 leads to id 6.
INSTANTIATE_TEST_SUITE_P(
    ModeLine, PickMode,
    testing::Values(TPickCase{"SizeAndRate", 1, {W | H | F, 1024, 768, 70}, 7},
                    TPickCase{"SizeAndRateBackToStart", 7, {W | H | F, 1920, 1080, 60}, 1},
                    TPickCase{"RateNotOffered", 1, {W | H | F, 1024, 768, 65}, 0},
                    TPickCase{"SizeNotOffered", 1, {W | H | F, 800, 600, 60}, 0},
                    TPickCase{"SizeKeepsCurrentRate", 1, {W | H, 1024, 768, 75}, 8},
                    TPickCase{"SizeWithoutCurrentRateTakesHighest", 1, {W | H, 1440, 960, 60}, 2},
                    TPickCase{"SizeUnchanged", 6, {W | H, 1024, 768, 0}, 6},
                    TPickCase{"RateKeepsCurrentSize", 8, {F, 1440, 960, 75}, 6},
                    TPickCase{"RateNotOfferedAtCurrentSize", 1, {F, 1024, 768, 75}, 0},
                    TPickCase{"DefaultRateZero", 1, {W | H | F, 1024, 768, 0}, 8},
                    TPickCase{"DefaultRateOne", 3, {W | H | F, 1024, 768, 1}, 6},
                    TPickCase{"WidthAloneKeepsHeight", 6, {W, 1024, 0, 0}, 6},
                    TPickCase{"NothingAskedKeepsCurrent", 5, {0, 800, 600, 85}, 5}),
    [](const testing::TestParamInfo<TPickCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
