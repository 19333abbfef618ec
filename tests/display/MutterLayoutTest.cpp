// Mutter's logical monitors: the one word the guardian carries, where the
// monitors go when one of them changes its mode, and what of a saved layout
// goes back onto the monitors there now.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "display/MutterConfig.h"
#include "display/MutterLayout.h"

namespace {

// One logical monitor as x,y of connector@mode, scale and turn, for messages.
std::string Describe(const std::vector<TMutterLogical>& logical)
{
    // Same compares these texts, so a field left out here would go unchecked below. The order of
    // the logical monitors counts, and scales are compared to the six significant digits a stream
    // writes by default.
    std::ostringstream text;
    for (const TMutterLogical& place : logical) {
        text << "[" << place.x << "," << place.y << " scale " << place.scale << " turn " << place.transform
             << (place.primary ? " primary" : "");
        for (const TMutterShown& shown : place.monitors)
            text << " " << shown.connector.toStdString() << "@" << shown.modeId.toStdString();
        text << "] ";
    }
    return text.str();
}

TMutterMode Mode(std::uint32_t width, std::uint32_t height, QList<double> scales = {1.0}, bool current = false)
{
    const QString id = QStringLiteral("%1x%2@60.000").arg(width).arg(height);
    return {id, width, height, 60.0, scales.front(), scales, current};
}

// A laptop (eDP-1) whose modes include 1024 x 768, and a projector (HDMI-1).
TMutterState Desk(std::uint32_t layoutMode, QList<double> laptopScales = {1.0})
{
    // The logical monitors stay empty for each test to fill in. Only the laptop's two larger modes
    // take laptopScales; 1024 x 768 offers scale 1 alone, whatever the caller passes.
    TMutterState state;
    state.serial = 7;
    state.layoutMode = layoutMode;
    state.monitors = {
        {QStringLiteral("eDP-1"),
         {Mode(3840, 2160, laptopScales), Mode(1920, 1080, laptopScales, true), Mode(1024, 768)}},
        {QStringLiteral("HDMI-1"), {Mode(1280, 800, {1.0}, true), Mode(1024, 768)}},
    };
    return state;
}

TMutterLogical Place(std::int32_t x, std::int32_t y, const char* connector, const char* mode, double scale = 1,
                     std::uint32_t transform = 0, bool primary = false)
{
    return {x, y, scale, transform, primary, {{QString::fromLatin1(connector), QString::fromLatin1(mode)}}};
}

bool Same(const std::vector<TMutterLogical>& a, const std::vector<TMutterLogical>& b)
{
    return Describe(a) == Describe(b);
}

struct TSwitchCase {
    const char* name;
    std::uint32_t layoutMode;
    QList<double> laptopScales;
    std::vector<TMutterLogical> before;
    const char* connector;
    // Built like the mode Desk lists under the same id, with the same scales. They decide the new
    // scale: {1.0, 2.0} lets a laptop stay at 2, {1.0} brings it to 1.
    TMutterMode mode;
    std::vector<TMutterLogical> after;
};

class MutterSwitch : public testing::TestWithParam<TSwitchCase> {};

// A neighbour that starts at the right or lower edge of the changed monitor moves with that edge.
// A laptop going from 1920 x 1080 to 1024 x 768 takes a projector at x 1920 to 1024, or one at y
// 1080 to 768.
TEST_P(MutterSwitch, KeepsTheOtherMonitorsAndLeavesNoGap)
{
    const TSwitchCase& c = GetParam();
    TMutterState state = Desk(c.layoutMode, c.laptopScales);
    state.logical = c.before;
    const auto after = SwitchedLogical(state, QString::fromLatin1(c.connector), c.mode);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(Same(*after, c.after)) << "got " << Describe(*after) << "\nwanted " << Describe(c.after);
}

// In logical pixels a monitor covers its mode's size divided by its scale. At scale 2, 1920 is 960
// wide and 3840 is 1920 wide, so the projector moves from 960 to 1920.
constexpr std::uint32_t Logical = 1;
constexpr std::uint32_t Physical = 2;
// Swaps width and height: turned, 1920 x 1080 is 1080 wide and 1024 x 768 is 768 wide, so the
// projector beside it moves from 1080 to 768.
constexpr std::uint32_t QuarterTurn = 1;

// clang-format off
INSTANTIATE_TEST_SUITE_P(MutterLayout, MutterSwitch, testing::Values(
    TSwitchCase{"LaptopShrinksProjectorOnItsRightFollows", Physical, {1.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(1920, 0, "HDMI-1", "1280x800@60.000")},
                "eDP-1", Mode(1024, 768),
                {Place(0, 0, "eDP-1", "1024x768@60.000", 1, 0, true), Place(1024, 0, "HDMI-1", "1280x800@60.000")}},
    TSwitchCase{"ProjectorChangesAloneLaptopStays", Physical, {1.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(1920, 0, "HDMI-1", "1280x800@60.000")},
                "HDMI-1", Mode(1024, 768),
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(1920, 0, "HDMI-1", "1024x768@60.000")}},
    TSwitchCase{"ProjectorBelowMovesUp", Physical, {1.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(0, 1080, "HDMI-1", "1280x800@60.000")},
                "eDP-1", Mode(1024, 768),
                {Place(0, 0, "eDP-1", "1024x768@60.000", 1, 0, true), Place(0, 768, "HDMI-1", "1280x800@60.000")}},
    // Laid out in logical pixels: a laptop at scale 2 covers 960 of them,
    // and 1024 x 768 offers only scale 1, which it then takes.
    TSwitchCase{"ScaledLaptopTakesTheModesScaleAndTheProjectorFollows", Logical, {1.0, 2.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 2, 0, true), Place(960, 0, "HDMI-1", "1280x800@60.000")},
                "eDP-1", Mode(1024, 768),
                {Place(0, 0, "eDP-1", "1024x768@60.000", 1, 0, true), Place(1024, 0, "HDMI-1", "1280x800@60.000")}},
    TSwitchCase{"ScaleKeptWhereTheNewModeOffersIt", Logical, {1.0, 2.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 2, 0, true), Place(960, 0, "HDMI-1", "1280x800@60.000")},
                "eDP-1", Mode(3840, 2160, {1.0, 2.0}),
                {Place(0, 0, "eDP-1", "3840x2160@60.000", 2, 0, true), Place(1920, 0, "HDMI-1", "1280x800@60.000")}},
    TSwitchCase{"TurnedLaptopIsAsWideAsItsModeIsHigh", Physical, {1.0},
                {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, QuarterTurn, true), Place(1080, 0, "HDMI-1", "1280x800@60.000")},
                "eDP-1", Mode(1024, 768),
                {Place(0, 0, "eDP-1", "1024x768@60.000", 1, QuarterTurn, true), Place(768, 0, "HDMI-1", "1280x800@60.000")}}
), [](const testing::TestParamInfo<TSwitchCase>& c) { return std::string(c.param.name); });
// clang-format on

TEST(MutterLayout, SwitchOfAMonitorNoLogicalMonitorShowsIsRefused)
{
    TMutterState state = Desk(Physical);
    // HDMI-1 is plugged in and offers 1024 x 768, but only eDP-1 is placed. With no place to
    // change, the answer is no layout at all rather than the old one unchanged.
    state.logical = {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true)};
    EXPECT_FALSE(SwitchedLogical(state, QStringLiteral("HDMI-1"), Mode(1024, 768)).has_value());
}

TEST(MutterLayout, TextGivesBackTheLayoutItWasMadeOf)
{
    // Values a round trip could easily lose: a fractional scale, a turn, a negative y, a rate
    // other than 60.000. At scale 1.25, 1920 is 1536 wide, where the second monitor starts.
    const std::vector<TMutterLogical> layout = {Place(0, 0, "eDP-1", "1920x1080@59.934", 1.25, 3, true),
                                                Place(1536, -120, "HDMI-1", "1280x800@60.000")};
    const auto text = MutterLayoutText(layout);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find(' '), std::string::npos) << *text;
    const auto back = ParseMutterLayout(*text);
    ASSERT_TRUE(back.has_value()) << *text;
    EXPECT_TRUE(Same(*back, layout)) << *text;
}

TEST(MutterLayout, NamesThatWouldBreakTheWordAreNotWritten)
{
    // Commas part the fields, semicolons the logical monitors, and a space would end the word.
    // Such a name makes the whole text fail instead of being escaped, and so does an empty one.
    for (const char* connector : {"HDMI 1", "HDMI;1", "HDMI,1", ""})
        EXPECT_FALSE(MutterLayoutText({Place(0, 0, connector, "1920x1080@60.000")}).has_value()) << connector;
}

TEST(MutterLayout, TextThatIsNoLayoutIsRefused)
{
    // An entry is x, y, scale, turn, primary, then connector and mode. Refused in turn: an empty
    // text, a missing mode, a second connector without a mode, scale 0, a primary flag of 2, a
    // letter for x, a trailing semicolon, a trailing comma, and an empty entry between two others.
    for (const char* text :
         {"", "0,0,1,0,1,eDP-1", "0,0,1,0,1,eDP-1,1920x1080@60.000,HDMI-1", "0,0,0,0,1,eDP-1,1920x1080@60.000",
          "0,0,1,0,2,eDP-1,1920x1080@60.000", "x,0,1,0,1,eDP-1,1920x1080@60.000",
          "0,0,1,0,1,eDP-1,1920x1080@60.000;", "0,0,1,0,1,eDP-1,1920x1080@60.000,",
          "1920,0,1,0,1,eDP-1,1920x1080@60.000;;0,0,1,0,0,HDMI-1,1280x800@60.000"})
        EXPECT_FALSE(ParseMutterLayout(text).has_value()) << text;
}

struct TRestoreCase {
    const char* name;
    // The monitors plugged in now, of eDP-1, HDMI-1 and DP-2.
    std::vector<const char*> plugged;
    std::vector<TMutterLogical> now;
    std::vector<TMutterLogical> restored;
    // True only when the whole saved layout could go back; with HDMI-1 unplugged it returns in
    // part.
    bool whole;
};

class MutterRestore : public testing::TestWithParam<TRestoreCase> {};

TEST_P(MutterRestore, PutsBackWhatIsStillThereAndKeepsWhatCameSince)
{
    const TRestoreCase& c = GetParam();
    TMutterState state = Desk(Physical);
    state.monitors.push_back({QStringLiteral("DP-2"), {Mode(1280, 1024, {1.0}, true)}});
    // Takes out of eDP-1, HDMI-1 and DP-2 whatever the case does not name as plugged. remove_if
    // only moves the kept ones forward, so erase must drop the tail.
    state.monitors.erase(std::remove_if(state.monitors.begin(), state.monitors.end(),
                                        [&](const TMutterMonitor& monitor) {
                                            return std::none_of(
                                                c.plugged.begin(), c.plugged.end(), [&](const char* name) {
                                                    return monitor.connector == QLatin1String(name);
                                                });
                                        }),
                         state.monitors.end());
    state.logical = c.now;
    // Both cases share this saved layout. With both monitors there it replaces the switched one;
    // with HDMI-1 gone only eDP-1 returns to 1920 x 1080, and DP-2, which is not in the saved
    // layout, keeps its present place and mode.
    const std::vector<TMutterLogical> saved = {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true),
                                               Place(1920, 0, "HDMI-1", "1280x800@60.000")};
    const TMutterRestore restore = RestoredLogical(state, saved);
    EXPECT_EQ(restore.whole, c.whole);
    EXPECT_TRUE(Same(restore.logical, c.restored)) << Describe(restore.logical);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MutterLayout, MutterRestore, testing::Values(
    TRestoreCase{"OverTheSwitchedLayout", {"eDP-1", "HDMI-1"},
                 {Place(0, 0, "eDP-1", "1024x768@60.000", 1, 0, true), Place(1024, 0, "HDMI-1", "1280x800@60.000")},
                 {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(1920, 0, "HDMI-1", "1280x800@60.000")},
                 true},
    TRestoreCase{"ProjectorUnpluggedAnotherLitSince", {"eDP-1", "DP-2"},
                 {Place(0, 0, "eDP-1", "1024x768@60.000", 1, 0, true), Place(1024, 0, "DP-2", "1280x1024@60.000")},
                 {Place(0, 0, "eDP-1", "1920x1080@60.000", 1, 0, true), Place(1024, 0, "DP-2", "1280x1024@60.000")},
                 false}
), [](const testing::TestParamInfo<TRestoreCase>& c) { return std::string(c.param.name); });
// clang-format on

} // namespace
