// The real program on a laptop with a projector beside it: a dummy Xorg
// with two outputs, the desktop extended across both, under openbox.
#include <gtest/gtest.h>

#include <QImage>
#include <csignal>
#include <map>

#include "Desktop.h"
#include "Pixels.h"
#include "Processes.h"
#include "Projector.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "XorgScreenTest.h"

namespace {

using namespace std::chrono_literals;

using TwoOutputs::Laptop;
using TwoOutputs::Projector;

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

class TwoScreens : public XorgScreenTest {
protected:
    void SetUp() override
    {
        XorgScreenTest::SetUp();
        if (IsSkipped())
            return;
        if (const std::string missing = TWindowManager::MissingPrerequisite(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(PlugInProjector(server->Name())) << RunCommand("DISPLAY=" + server->Name() + " xrandr");
        windowManager = std::make_unique<TWindowManager>(server->Name());
    }

    void StartTimer(const std::optional<std::string>& config = std::nullopt,
                    const std::vector<std::string>& environment = {"KELVO_DISPLAY=null"})
    {
        found = OutputLayout(server->Name());
        timer = std::make_unique<TTimerProcess>(server->Name(), config, false, std::vector<std::string>{},
                                                environment);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }

    QRect Frame() const { return FrameArea(server->Name(), timer->Window()); }
    QRect Client() const { return ClientArea(server->Name(), timer->Window()); }

    // The window comes to cover `area` and then stays there, without the
    // program spinning: a placement that answers its own moves loops here.
    void ExpectSettledOn(const std::function<QRect()>& seen, const QRect& area, const std::string& picture)
    {
        EXPECT_TRUE(PollUntil([&] { return seen() == area; }, 5s))
            << "the window is at " << Describe(seen()) << ", not " << Describe(area);
        const double before = CpuSeconds(timer->Pid());
        EXPECT_FALSE(PollUntil([&] { return seen() != area; }, 3s)) << "it moved on to " << Describe(seen());
        EXPECT_LT(CpuSeconds(timer->Pid()) - before, 0.3) << "the program keeps working while the window stands";
        const QImage shot = Screenshot(server->Name());
        Keep(shot, picture);
        const TColourArea digits = ColourArea(shot, area, qRgb(255, 255, 0));
        EXPECT_GT(digits.pixels, 20000) << "no digits drawn on " << Describe(area);
    }

    // ESC still ends it, and every output is as it was found.
    void ExpectEndedOnEsc()
    {
        timer->Keys("Escape");
        ASSERT_TRUE(timer->WaitForExit(10s).has_value()) << "ESC did not end the program";
        EXPECT_EQ(OutputLayout(server->Name()), found);
    }

    void MoveWindowTo(int x, int y)
    {
        RunCommand("DISPLAY=" + server->Name() + " xdotool windowmove " + timer->Window() + " " +
                   std::to_string(x) + " " + std::to_string(y));
    }

    std::unique_ptr<TWindowManager> windowManager;
    std::unique_ptr<TTimerProcess> timer;
    std::map<std::string, std::string> found;
};

TEST_F(TwoScreens, TheWindowMovedToTheProjectorCoversItAndStays)
{
    StartTimer();
    ExpectSettledOn([this] { return Frame(); }, Laptop, "two-screens-start");
    MoveWindowTo(Projector.x() + 100, 100);
    ExpectSettledOn([this] { return Frame(); }, Projector, "two-screens-moved");
    ExpectEndedOnEsc();
}

TEST_F(TwoScreens, FullScreenAndBackOnTheProjector)
{
    StartTimer();
    MoveWindowTo(Projector.x() + 100, 100);
    ASSERT_TRUE(PollUntil([this] { return Frame() == Projector; }, 5s)) << Describe(Frame());
    timer->Keys("F4");
    ExpectSettledOn([this] { return Client(); }, Projector, "two-screens-full-screen");
    timer->Keys("F4");
    // The normal window, centred on the projector with its frame.
    const auto centred = [this] {
        const QPoint offset = Frame().center() - Projector.center();
        return Client().size() == QSize(984, 690) && std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    };
    EXPECT_TRUE(PollUntil(centred, 5s)) << Describe(Frame());
    EXPECT_FALSE(PollUntil([&] { return !centred(); }, 2s)) << "it moved on to " << Describe(Frame());
    ExpectEndedOnEsc();
}

TEST_F(TwoScreens, TheProjectorAsPrimaryHoldsTheCountFromTheStart)
{
    RunCommand("DISPLAY=" + server->Name() + " xrandr --output DUMMY1 --primary");
    StartTimer();
    ExpectSettledOn([this] { return Frame(); }, Projector, "two-screens-projector-primary");
    ExpectEndedOnEsc();
}

TEST_F(TwoScreens, TheScreenChosenFromTheMenuIsRememberedForTheNextStart)
{
    const std::string config = "[main]\r\ntitle=期中考试\r\ntime=300\r\n";
    StartTimer(config);
    ASSERT_TRUE(PollUntil([this] { return Frame() == Laptop; }, 5s)) << Describe(Frame());
    timer->RightClick();
    // From the top, Up wraps to 退出程序, then the two remote items, then
    // 显示在; its second screen.
    timer->KeysToFocused("Up Up Up Up Right Down Return");
    ExpectSettledOn([this] { return Frame(); }, Projector, "two-screens-chosen");
    EXPECT_EQ(timer->ConfigBytes(), config + "[screen]\r\nname=DUMMY1\r\n");
    ExpectEndedOnEsc();

    StartTimer(timer->ConfigBytes());
    ExpectSettledOn([this] { return Frame(); }, Projector, "two-screens-remembered");
}

TEST_F(TwoScreens, TheCountLeavesAProjectorThatIsUnplugged)
{
    StartTimer("[main]\r\ntime=300\r\n");
    MoveWindowTo(Projector.x() + 100, 100);
    ASSERT_TRUE(PollUntil([this] { return Frame() == Projector; }, 5s)) << Describe(Frame());
    timer->Keys("F1");
    RunCommand("DISPLAY=" + server->Name() + " xrandr --output DUMMY1 --off");
    ExpectSettledOn([this] { return Frame(); }, Laptop, "two-screens-unplugged");
}

} // namespace
