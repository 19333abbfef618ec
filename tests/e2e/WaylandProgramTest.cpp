// The real program as a native Wayland client of sway, Weston and GNOME
// Shell: in each placement (maximized at start, full screen after F4, the
// normal window after F4 again) the whole window is on the output, as the
// screen shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <iostream>
#include <sstream>

#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "WaylandSession.h"
#include "WaylandTimer.h"

namespace {

using namespace std::chrono_literals;

const QRgb Yellow = qRgb(255, 255, 0);
const QRgb ClockGreen = qRgb(128, 255, 0);
const QRgb TitleWhite = qRgb(255, 255, 255);
constexpr int DesktopBarHeight = 40;

// A digit panel the program left unpainted shows as a block of white, or of
// nothing at all (pixels with no alpha, which a screenshot viewer shows white).
bool Unpainted(QRgb pixel)
{
    return qAlpha(pixel) < 255 || (qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230);
}

// The colour's pixels in the rows that hold at least `perRow` of them: the
// digits, without a small icon of the same yellow in a title bar.
TColourArea WideRows(const QImage& shot, QRect within, QRgb colour, int perRow)
{
    TColourArea area;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const TColourArea row = ColourArea(shot, QRect(within.left(), y, within.width(), 1), colour);
        if (row.pixels >= perRow) {
            area.pixels += row.pixels;
            area.bounds |= row.bounds;
        }
    }
    return area;
}

// What a person would miss in the picture; empty when the window is whole.
// fillsOutput: maximized or full screen, so its bottom is the output's.
std::string Faults(const QImage& shot, bool fillsOutput)
{
    if (shot.isNull())
        return "no screenshot";
    std::ostringstream faults;
    // The clock divides the digits above it from the help line below.
    const TColourArea clock = ColourArea(shot, shot.rect(), ClockGreen);
    if (clock.pixels < 2000)
        return "no clock";
    const TColourArea digits = WideRows(shot, QRect(0, 0, shot.width(), clock.bounds.top()), Yellow, 40);
    const TColourArea help =
        ColourArea(shot, QRect(0, clock.bounds.bottom() + 1, shot.width(), shot.height()), Yellow);
    if (digits.pixels < 50000)
        faults << "no digits (" << digits.pixels << " yellow pixels); ";
    if (help.pixels < 300)
        faults << "no help line below the clock; ";
    if (digits.pixels < 50000 || help.pixels < 300)
        return faults.str();
    // Both are centred in the window.
    if (std::abs(digits.bounds.center().x() - help.bounds.center().x()) > 40)
        faults << "digits at x " << digits.bounds.center().x() << ", help line at x " << help.bounds.center().x()
               << "; ";
    // The title sits above the digits, centred over them (how far above
    // depends on the window's height); the desktop's own top bar, with its
    // white clock, is at most 40 px high.
    const int titleTop = std::max(DesktopBarHeight, digits.bounds.top() - 400);
    const QRect aboveDigits(digits.bounds.center().x() - 300, titleTop, 600, digits.bounds.top() - titleTop);
    if (ColourArea(shot, aboveDigits, TitleWhite).pixels < 200)
        faults << "no title above the digits; ";
    if (const double unpainted = Share(shot, digits.bounds, Unpainted); unpainted > 0.01)
        faults << "the digit panel is " << static_cast<int>(unpainted * 100) << " % unpainted; ";
    if (fillsOutput) {
        if (std::abs(digits.bounds.center().x() - shot.width() / 2) > 40)
            faults << "digits at x " << digits.bounds.center().x() << " on a " << shot.width() << " wide output; ";
        if (help.bounds.bottom() < shot.height() - 60)
            faults << "help line ends at y " << help.bounds.bottom() << ", "
                   << shot.height() - help.bounds.bottom() << " px above the output's bottom; ";
    }
    return faults.str();
}

struct TPlacement {
    const char* name;
    // What brings the window there from the placement before.
    std::vector<std::string> keys;
    bool fillsOutput;
};

const TPlacement Placements[] = {
    {"maximized", {}, true},
    {"full-screen", {"F4"}, true},
    {"normal", {"F4"}, false},
};

class WaylandProgram : public testing::TestWithParam<TCompositor> {};

TEST_P(WaylandProgram, ShowsTheWholeWindowInEachPlacementAndEndsOnEsc)
{
    KELVO_SKIP_IF_MISSING(MissingPrerequisite(GetParam()));
    const std::unique_ptr<TWaylandSession> session = StartWaylandSession(GetParam());
    std::cout << CompositorName(GetParam()) << " showed its output " << session->StartTime().count()
              << " ms after its start\n";
    TWaylandTimer timer(*session, "[main]\r\ntitle=期中考试\r\ntime=300\r\n");
    ASSERT_TRUE(PollUntil([&] { return timer.UsesWaylandPlugin(); }, 15s))
        << "Qt's Wayland plugin is not loaded:\n"
        << timer.Output();

    for (const TPlacement& placement : Placements) {
        session->Keys(placement.keys);
        QImage shot;
        std::string faults;
        PollUntil([&] { return (faults = Faults(shot = session->Screenshot(), placement.fillsOutput)).empty(); },
                  10s);
        Keep(shot, "wayland-" + CompositorName(GetParam()) + "-" + placement.name);
        EXPECT_EQ(faults, "") << placement.name << timer.Output();
    }

    session->Keys({"Escape"});
    const auto status = timer.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after ESC";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer.Output();
    EXPECT_TRUE(PollUntil([&] { return !timer.OpenedPages().empty(); }, 5s)) << "no farewell page";
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandProgram,
                         testing::Values(TCompositor::Sway, TCompositor::Weston, TCompositor::GnomeShell),
                         [](const testing::TestParamInfo<TCompositor>& compositor) {
                             return CompositorName(compositor.param);
                         });

} // namespace
