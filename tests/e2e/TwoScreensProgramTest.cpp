// The real program on a laptop with a projector beside it: a dummy Xorg
// with two outputs, the desktop extended across both, under openbox.
#include <gtest/gtest.h>

#include <QImage>
#include <csignal>
#include <optional>

#include "Desktop.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "Projector.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "XorgScreenTest.h"

namespace {

using namespace std::chrono_literals;

// Both areas lie in the coordinates of the whole extended desktop, so a window's area can be
// compared with them as it is.
const QRect LaptopArea = AreaOf(Laptop);
const QRect ProjectorArea = AreaOf(Projector);

// Position, then size: QRect(1920, 0, 1024, 768) reads "1920,0 1024x768" in a failure message.
std::string Describe(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

class ProgramOnTwoScreens : public XorgScreenTest {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure returns only from the function it happens in, so the base's
        // SetUp comes back here even after giving up. The check below keeps the rest from using a
        // server that may not be there.
        XorgScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KELVO_SKIP_IF_MISSING(TWindowManager::MissingPrerequisite());
        ASSERT_TRUE(server->AddProjector()) << server->Layout();
        // Started after the projector is added, so it finds both outputs from its beginning.
        windowManager = std::make_unique<TWindowManager>(server->Name());
    }

    void StartTimer(const std::optional<std::string>& config = std::nullopt,
                    const std::vector<std::string>& environment = {"KELVO_DISPLAY=null"})
    {
        // Taken before the program starts: this is the state ExpectEndedOnEsc wants back, so it
        // must not already hold a switch the program made.
        found = server->Layout();
        timer = std::make_unique<TTimerProcess>(server->Name(), config, false, std::vector<std::string>{},
                                                environment);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }

    // Both are looked up afresh at each call, which lets PollUntil follow a window while it moves.
    QRect Frame() const { return FrameArea(server->Name(), timer->Window()); }
    QRect Client() const { return ClientArea(server->Name(), timer->Window()); }

    // The window comes to cover `area` and then stays there, without the
    // program spinning: a placement that answers its own moves loops here.
    void ExpectSettledOn(const std::function<QRect()>& seen, const QRect& area, const std::string& picture)
    {
        // The caller chooses what is measured: Frame for a window with its decorations, Client for
        // full screen.
        EXPECT_TRUE(PollUntil([&] { return seen() == area; }, 5s))
            << "the window is at " << Describe(seen()) << ", not " << Describe(area);
        // Read after the wait for arrival, so that start-up and the move itself do not count. If
        // nothing moves, the next poll lasts its full 3 s, and 0.3 s of processor time in that
        // span is a tenth of one core.
        const double before = CpuSeconds(timer->Pid());
        EXPECT_FALSE(PollUntil([&] { return seen() != area; }, 3s)) << "it moved on to " << Describe(seen());
        EXPECT_LT(CpuSeconds(timer->Pid()) - before, 0.3) << "the program keeps working while the window stands";
        const QImage shot = Screenshot(server->Name());
        // Kept before the digits are counted, so a run that fails there leaves its picture too.
        Keep(shot, picture);
        const TColourArea digits = ColourArea(shot, area, qRgb(255, 255, 0));
        EXPECT_GT(digits.pixels, 20000) << "no digits drawn on " << Describe(area);
    }

    // ESC still ends it, and every output is as it was found.
    void ExpectEndedOnEsc()
    {
        timer->Keys("Escape");
        ASSERT_TRUE(timer->WaitForExit(10s).has_value()) << "ESC did not end the program";
        EXPECT_EQ(server->WaitForLayout(found, 5s), found);
    }

    // Moves the window from outside the program, which then has to react to a place it did not
    // choose.
    void MoveWindowTo(int x, int y)
    {
        RunCommand("DISPLAY=" + server->Name() + " xdotool windowmove " + timer->Window() + " " +
                   std::to_string(x) + " " + std::to_string(y));
    }

    // Declared before timer, so it is destroyed after it: the program still has its window manager
    // while it is being ended.
    std::unique_ptr<TWindowManager> windowManager;
    std::unique_ptr<TTimerProcess> timer;
    TXLayoutState found;
};

TEST_F(ProgramOnTwoScreens, TheWindowMovedToTheProjectorCoversItAndStays)
{
    StartTimer();
    ExpectSettledOn([this] { return Frame(); }, LaptopArea, "two-screens-start");
    // Only puts the window 100 px past the projector's left edge. Covering the whole projector
    // from there has to come as an answer to the move.
    MoveWindowTo(ProjectorArea.x() + 100, 100);
    ExpectSettledOn([this] { return Frame(); }, ProjectorArea, "two-screens-moved");
    ExpectEndedOnEsc();
}

TEST_F(ProgramOnTwoScreens, FullScreenAndBackOnTheProjector)
{
    StartTimer();
    MoveWindowTo(ProjectorArea.x() + 100, 100);
    // F4 has to wait for this: pressed earlier, it would reach a window still on its way between
    // the screens.
    ASSERT_TRUE(PollUntil([this] { return Frame() == ProjectorArea; }, 5s)) << Describe(Frame());
    timer->Keys("F4");
    ExpectSettledOn([this] { return Client(); }, ProjectorArea, "two-screens-full-screen");
    timer->Keys("F4");
    // The normal window, centred on the projector with its frame.
    const auto centred = [this] {
        // QRect::center() gives whole pixels, so an odd size cannot match exactly. On a screen
        // 1920 px wide with its centre at 959, a frame 1001 px wide has its centre at 959 when it
        // starts at 459 and at 960 when it starts at 460; hence the tolerance of 1. The size is
        // compared as well, because a window covering the screen would be centred too.
        const QPoint offset = Frame().center() - ProjectorArea.center();
        return Frame().width() < ProjectorArea.width() && Frame().height() < ProjectorArea.height() &&
               std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    };
    EXPECT_TRUE(PollUntil(centred, 5s)) << Describe(Frame());
    EXPECT_FALSE(PollUntil([&] { return !centred(); }, 2s)) << "it moved on to " << Describe(Frame());
    ExpectEndedOnEsc();
}

TEST_F(ProgramOnTwoScreens, TheProjectorAsPrimaryHoldsTheCountFromTheStart)
{
    // Comes before StartTimer, because the test is about the screen chosen at the start, not about
    // a later change.
    RunCommand("DISPLAY=" + server->Name() + " xrandr --output DUMMY1 --primary");
    StartTimer();
    ExpectSettledOn([this] { return Frame(); }, ProjectorArea, "two-screens-projector-primary");
    ExpectEndedOnEsc();
}

TEST_F(ProgramOnTwoScreens, TheScreenChosenFromTheMenuIsRememberedForTheNextStart)
{
    const std::string config = "[main]\r\ntitle=期中考试\r\ntime=300\r\n";
    StartTimer(config);
    // Seeing the window on the laptop first shows that the menu, not the start, takes it to the
    // projector.
    ASSERT_TRUE(PollUntil([this] { return Frame() == LaptopArea; }, 5s)) << Describe(Frame());
    timer->RightClick();
    // From the top, Up wraps to 退出程序, then the three remote items, then
    // 显示在; its second screen.
    timer->KeysToFocused("Up Up Up Up Up Right Down Return");
    ExpectSettledOn([this] { return Frame(); }, ProjectorArea, "two-screens-chosen");
    // Compared byte for byte: the choice adds its section at the end, and the title and the CRLF
    // line ends before it stay as they were.
    EXPECT_EQ(timer->ConfigBytes(), config + "[screen]\r\nname=DUMMY1\r\n");
    ExpectEndedOnEsc();

    // The argument is copied out of the old timer before StartTimer replaces that object, so the
    // second run begins with the bytes the first one left.
    StartTimer(timer->ConfigBytes());
    ExpectSettledOn([this] { return Frame(); }, ProjectorArea, "two-screens-remembered");
}

TEST_F(ProgramOnTwoScreens, TheCountLeavesAProjectorThatIsUnplugged)
{
    StartTimer("[main]\r\ntime=300\r\n");
    MoveWindowTo(ProjectorArea.x() + 100, 100);
    ASSERT_TRUE(PollUntil([this] { return Frame() == ProjectorArea; }, 5s)) << Describe(Frame());
    timer->Keys("F1");
    RunCommand("DISPLAY=" + server->Name() + " xrandr --output DUMMY1 --off");
    // The count is running here, so the limit on processor time covers a counting program too.
    // ExpectEndedOnEsc is not used, as found still holds the projector that the test itself turned
    // off.
    ExpectSettledOn([this] { return Frame(); }, LaptopArea, "two-screens-unplugged");
}

// One start: the config decides the screen, switched is the layout expected of the server
// afterwards, and area is what the window must then cover.
struct TStartScreen {
    const char* name;
    std::optional<std::string> config;
    TXLayoutState switched;
    QRect area;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProgramSwitchingOnTwoScreens : public ProgramOnTwoScreens,
                                     public testing::WithParamInterface<TStartScreen> {};

// With the real display backend: the start-up switch changes the count's
// screen alone, the other follows its edge, and ESC gives every output back.
TEST_P(ProgramSwitchingOnTwoScreens, ChangesOnlyTheCountsScreen)
{
    // The empty list replaces the default KELVO_DISPLAY=null, which is what lets the real backend
    // in.
    StartTimer(GetParam().config, {});
    EXPECT_EQ(server->WaitForLayout(GetParam().switched, 5s), GetParam().switched);
    ExpectSettledOn([this] { return Frame(); }, GetParam().area,
                    std::string("two-screens-switched-") + GetParam().name);
    ExpectEndedOnEsc();
}

// The remembered projector still begins at x 1920, because the laptop to its left keeps its full
// width there. The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ProgramOnTwoScreens, ProgramSwitchingOnTwoScreens,
    testing::Values(TStartScreen{"Laptop", std::nullopt, LaptopSwitched, QRect(0, 0, 1024, 768)},
                    TStartScreen{"RememberedProjector", "[screen]\r\nname=DUMMY1\r\n", ProjectorSwitched,
                                 QRect(1920, 0, 1024, 768)}),
    [](const testing::TestParamInfo<TStartScreen>& testCase) { return std::string(testCase.param.name); });

// Xvfb has one mode: the switch to 1024 x 768 is refused there, and the
// designed window is drawn as large as it would fill the screen at 1024 x 768.
TEST(AScreenThatCannotBeSwitched, IsFilledByTheDesignDrawnLarger)
{
    KELVO_SKIP_IF_MISSING(TDesktop::MissingPrerequisite());
    const QRect screen(0, 0, 3840, 2160);
    TDesktop desktop(screen.width(), screen.height());
    TTimerProcess timer(desktop.Name(), std::nullopt);
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    // 2160 / 768: the designed digits and help line, 2.8 times larger.
    TColourArea digits;
    TColourArea helpLine;
    // Declared outside the poll, so the picture and the messages below show its last try.
    QImage shot;
    const bool filled = PollUntil(
        [&] {
            shot = Screenshot(desktop.Name());
            // The two bands keep the yellow texts apart: rows 200 to 1799 for the digits, rows
            // 2000 to 2159 for the help line.
            digits = ColourArea(shot, QRect(0, 200, 3840, 1600), qRgb(255, 255, 0));
            helpLine = ColourArea(shot, QRect(0, 2000, 3840, 160), qRgb(255, 255, 0));
            // A design 1024 px wide cannot reach 2000 px unless it is enlarged; at 2.8 times, 2000
            // px are about 711 designed ones.
            return digits.bounds.width() > 2000 &&
                   std::abs(digits.bounds.center().x() - screen.center().x()) <= 60 && helpLine.pixels > 0;
        },
        10s);
    Keep(shot, "unswitched-4k");
    EXPECT_TRUE(filled) << "the digits span " << Describe(digits.bounds) << ", the help line "
                        << Describe(helpLine.bounds);
    // About 533 designed pixels at 2.8 times. The poll asks only that some of the help line is
    // there, so its size is checked here.
    EXPECT_GT(helpLine.bounds.width(), 1500) << "the help line is drawn at the designed size";
}

} // namespace
