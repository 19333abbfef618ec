// The packaged Windows program on a laptop with a projector: the dummy Xorg
// with two outputs, the desktop extended across both, under openbox. Wine
// shows each lit output as a monitor, DUMMY0 as \\.\DISPLAY1 (the primary)
// and DUMMY1 as \\.\DISPLAY2. Where the window is, is read from inside
// Windows (the window-style helper) and seen on the X screen.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <memory>
#include <optional>

#include "Desktop.h"
#include "Pixels.h"
#include "Processes.h"
#include "Projector.h"
#include "Win32Window.h"
#include "WinePrefix.h"
#include "WineTimer.h"
#include "XWindows.h"
#include "XorgDummy.h"
#include "texts/AppTexts.h"

namespace {

using namespace std::chrono_literals;

const std::string LaptopMonitor = "\\\\.\\DISPLAY1";
const std::string ProjectorMonitor = "\\\\.\\DISPLAY2";
const QRect LaptopArea = AreaOf(Laptop);
const QRect ProjectorArea = AreaOf(Projector);
// Wine under openbox keeps a Windows frame's width around the client area.
constexpr int FrameWidth = 8;

std::string Describe(const std::optional<TWin32Window>& shown)
{
    if (!shown)
        return "no window of that caption";
    const QRect& r = shown->outer;
    return "outer " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + " on " + shown->monitor;
}

class OnALaptopWithAProjector : public testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& missing : {TXorgDummy::MissingPrerequisite(), TWinePrefix::MissingPrerequisite(),
                                           TWindowManager::MissingPrerequisite()})
            if (!missing.empty())
                GTEST_SKIP() << missing;
        server = std::make_unique<TXorgDummy>();
        ASSERT_TRUE(server->AddProjector()) << server->Layout();
        ASSERT_EQ(server->Layout(), Found);
        windowManager = std::make_unique<TWindowManager>(server->Name());
    }

    // The mode switch left out unless `switching`: these cases are about
    // where the window goes.
    void Start(const std::string& config, bool switching = false)
    {
        TWineTimer::TOptions options;
        if (!switching)
            options.environment = {"KELVO_DISPLAY=null"};
        timer = std::make_unique<TWineTimer>(server->Name(), config, options);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }

    std::optional<TWin32Window> Shown() const
    {
        return Win32Window(TWinePrefix::Shared(server->Name()), server->Name(), AppTexts::ApplicationTitle);
    }

    // Laid over the work area of `monitor`, no further out than a frame's width.
    static bool CoversWorkArea(const std::optional<TWin32Window>& shown, const std::string& monitor)
    {
        return shown && shown->monitor == monitor && shown->outer.contains(shown->workArea) &&
               shown->workArea.adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth).contains(shown->outer);
    }

    // The window comes to `placed` and then stays, the program idle: a
    // placement that answers its own moves would go on moving it here.
    void ExpectSettled(const std::function<bool(const std::optional<TWin32Window>&)>& placed, const QRect& area,
                       const std::string& picture)
    {
        std::optional<TWin32Window> shown;
        // Placed, and in the same place for a second: a frame learnt after
        // the first placement makes the program place it once more.
        QRect settled;
        auto since = std::chrono::steady_clock::now();
        const auto placedAndStill = [&] {
            shown = Shown();
            const auto now = std::chrono::steady_clock::now();
            if (!placed(shown) || shown->outer != settled) {
                settled = placed(shown) ? shown->outer : QRect();
                since = now;
                return false;
            }
            return now - since >= 1s;
        };
        ASSERT_TRUE(PollUntil(placedAndStill, 15s)) << Describe(shown);
        const auto moved = [&] { return !(shown = Shown()) || shown->outer != settled; };
        EXPECT_FALSE(PollUntil(moved, 2s)) << "it moved on: " << Describe(shown);
        const pid_t program = timer->ProgramPid();
        ASSERT_NE(program, 0) << "no Wine process runs kelvo-timer.exe";
        const double before = CpuSeconds(program);
        EXPECT_FALSE(PollUntil(moved, 3s)) << "it moved on: " << Describe(shown);
        EXPECT_LT(CpuSeconds(program) - before, 0.3) << "the program keeps working while the window stands";
        const QImage shot = Screenshot(server->Name());
        Keep(shot, picture);
        EXPECT_GT(ColourArea(shot, area, qRgb(255, 255, 0)).pixels, 20000) << "no digits drawn there";
    }

    void MoveToTheProjector()
    {
        ASSERT_TRUE(PollUntil([&] { return CoversWorkArea(Shown(), LaptopMonitor); }, 10s)) << Describe(Shown());
        timer->MoveTo(ProjectorArea.x() + 100, 100);
        ExpectSettled([](const auto& shown) { return CoversWorkArea(shown, ProjectorMonitor); }, ProjectorArea,
                      "windows-two-monitors-moved");
    }

    void ExpectEndedOnEsc() const
    {
        timer->Keys("Escape");
        ASSERT_TRUE(timer->WaitForExit(30s).has_value()) << "ESC did not end the program";
    }

    std::unique_ptr<TXorgDummy> server;
    std::unique_ptr<TWindowManager> windowManager;
    std::unique_ptr<TWineTimer> timer;
};

TEST_F(OnALaptopWithAProjector, TheWindowMovedToTheSecondMonitorCoversItsWorkAreaAndIsRemembered)
{
    Start("[main]\r\ntime=60\r\n");
    MoveToTheProjector();
    // Wine writes the whole file anew: its values, not its layout.
    EXPECT_NE(timer->ConfigBytes().find("[screen]\r\nname=" + ProjectorMonitor + "\r\n"), std::string::npos)
        << timer->ConfigBytes();
    ExpectEndedOnEsc();
    EXPECT_EQ(server->Layout(), Found);
}

TEST_F(OnALaptopWithAProjector, F4OnTheSecondMonitorFillsItAndComesBackCentredOnIt)
{
    Start("[main]\r\ntime=60\r\n");
    MoveToTheProjector();
    timer->Keys("F4");
    ExpectSettled(
        [](const auto& shown) {
            return shown && shown->monitor == ProjectorMonitor && shown->outer == ProjectorArea &&
                   !(shown->style & WindowStyle::Caption);
        },
        ProjectorArea, "windows-two-monitors-full-screen");
    timer->Keys("F4");
    ExpectSettled(
        [](const auto& shown) {
            if (!shown || shown->monitor != ProjectorMonitor || !(shown->style & WindowStyle::Caption))
                return false;
            // Centred as Windows frames it, give or take where openbox, whose
            // title bar is not Windows' caption, lets the client sit.
            const QPoint offset = shown->outer.center() - ProjectorArea.center();
            return shown->outer.width() < ProjectorArea.width() && std::abs(offset.x()) <= FrameWidth &&
                   std::abs(offset.y()) <= FrameWidth;
        },
        ProjectorArea, "windows-two-monitors-normal");
    ExpectEndedOnEsc();
}

struct TStartMonitor {
    const char* name;
    std::string config;
    std::string monitor;
    TXLayoutState switched;
    // Ended by SIGKILL rather than ESC: the guardian puts the desktop back.
    bool killed = false;
};

class OnALaptopWithAProjectorSwitching : public OnALaptopWithAProjector,
                                         public testing::WithParamInterface<TStartMonitor> {};

// The real display backend: Wine turns ChangeDisplaySettingsEx on the
// count's monitor into XRandR; the other monitor keeps its mode and follows
// the changed one's edge, and ESC (or, after a kill, the guardian) puts
// every output back where it was found.
TEST_P(OnALaptopWithAProjectorSwitching, ChangesOnlyTheCountsMonitorAndPutsTheWholeDesktopBackAtTheEnd)
{
    Start("[main]\r\ntime=60\r\n" + GetParam().config, true);
    EXPECT_EQ(server->WaitForLayout(GetParam().switched, 20s), GetParam().switched) << timer->Output();
    const TXOutputState& switched = GetParam().switched.outputs[GetParam().monitor == LaptopMonitor ? 0 : 1];
    ExpectSettled([monitor = GetParam().monitor](const auto& shown) { return CoversWorkArea(shown, monitor); },
                  AreaOf(switched),
                  std::string("windows-two-monitors-switched-") +
                      (GetParam().monitor == LaptopMonitor ? "laptop" : "projector"));
    if (GetParam().killed)
        timer->Kill();
    else
        ExpectEndedOnEsc();
    EXPECT_EQ(server->WaitForLayout(Found, 30s), Found) << timer->Output();
}

INSTANTIATE_TEST_SUITE_P(
    OnALaptopWithAProjector, OnALaptopWithAProjectorSwitching,
    testing::Values(TStartMonitor{"Laptop", "", LaptopMonitor, LaptopSwitched},
                    TStartMonitor{"RememberedProjector", "[screen]\r\nname=" + ProjectorMonitor + "\r\n",
                                  ProjectorMonitor, ProjectorSwitched},
                    TStartMonitor{"KilledOnTheProjector", "[screen]\r\nname=" + ProjectorMonitor + "\r\n",
                                  ProjectorMonitor, ProjectorSwitched, true}),
    [](const testing::TestParamInfo<TStartMonitor>& testCase) { return std::string(testCase.param.name); });

} // namespace
