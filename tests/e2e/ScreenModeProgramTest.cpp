// The real program on an X server whose modes really change.
#include <gtest/gtest.h>

#include <QImage>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "Desktop.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "XorgScreenTest.h"
#include "Xvfb.h"

namespace {

using namespace std::chrono_literals;

// No test sets this mode: it is what the server has before the program switches, and what must
// come back.
const TXMode FullHd{1920, 1080, 60};
const TXMode Projector{1024, 768, 60};

class ProgramScreenMode : public XorgScreenTest {
protected:
    // Not part of SetUp, so that a test can set the server's mode first. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void StartTimer()
    {
        timer = std::make_unique<TTimerProcess>(server->Name(), std::nullopt);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }
    void ExpectEnded()
    {
        // Only the end itself counts, not the status, so this also serves a program killed by a
        // signal.
        const auto status = timer->WaitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
    }

    std::unique_ptr<TTimerProcess> timer;
};

// The same server under openbox: the window manager frames the window and
// announces the work area, as on a teacher's desktop.
class ProgramOnAChangingDesktop : public ProgramScreenMode {
protected:
    void SetUp() override
    {
        ProgramScreenMode::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KELVO_SKIP_IF_MISSING(TWindowManager::MissingPrerequisite());
        windowManager = std::make_unique<TWindowManager>(server->Name());
        StartTimer();
    }

    QRect Frame() const { return FrameArea(server->Name(), timer->Window()); }
    QRect Client() const { return ClientArea(server->Name(), timer->Window()); }

    // The window covers `expected` (the work area of a screen of `mode`,
    // or the screen itself), with the yellow digits in its middle.
    void ExpectCovering(const TXMode& mode, const std::function<QRect()>& area,
                        const std::function<QRect()>& expected, const std::string& picture)
    {
        // The order matters: mode, then work area, then window. Against a stale work area, a
        // window that had not moved yet would pass.
        ASSERT_EQ(server->WaitForMode(mode, 5s), mode);
        const QRect screen(0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
        EXPECT_TRUE(PollUntil([&] { return WorkArea(server->Name()).size() == screen.size(); }, 5s))
            << "openbox kept the old work area";
        // Both rectangles are read anew at each poll, since both may still be changing.
        EXPECT_TRUE(PollUntil([&] { return area() == expected(); }, 5s))
            << "the window covers " << Describe(area()) << ", not " << Describe(expected()) << " of " << mode;
        // Declared outside the poll, so that the last picture tried can be kept and its digits
        // described on failure.
        QImage shot;
        TColourArea digits;
        const bool centred = PollUntil(
            [&] {
                shot = Screenshot(server->Name());
                digits = ColourArea(shot, shot.rect(), qRgb(255, 255, 0));
                // Only the horizontal centre is measured: on a 1024 wide screen QRect puts it at
                // 511, so 471 to 551 passes. Vertically the digits need only lie within the client
                // area.
                return digits.pixels > 50000 && std::abs(digits.bounds.center().x() - screen.center().x()) <= 40 &&
                       Client().contains(digits.bounds);
            },
            5s);
        Keep(shot, picture);
        EXPECT_TRUE(centred) << "the digits are at " << Describe(digits.bounds) << " on a " << mode << " screen";
    }

    static std::string Describe(const QRect& rect)
    {
        return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
               "x" + std::to_string(rect.height());
    }

    std::unique_ptr<TWindowManager> windowManager;
};

TEST_F(ProgramScreenMode, SwitchesAWideScreenAndGivesItBackOnEsc)
{
    StartTimer();
    EXPECT_EQ(server->WaitForMode(Projector, 5s), Projector);
    timer->Keys("Escape");
    ExpectEnded();
    EXPECT_EQ(server->WaitForMode(FullHd, 5s), FullHd);
}

TEST_F(ProgramScreenMode, LeavesA1024WideScreenAlone)
{
    const TXMode found{1024, 768, 70};
    ASSERT_TRUE(server->SetMode(found));
    // The program chooses the mode before its window shows: watched from
    // then on for a while, it never changes.
    StartTimer();
    TXMode seen = found;
    EXPECT_FALSE(PollUntil([&] { return !((seen = server->CurrentMode()) == found); }, 1s))
        << "switched to " << seen;
    timer->Keys("Escape");
    ExpectEnded();
    EXPECT_EQ(server->CurrentMode(), found);
}

TEST_F(ProgramScreenMode, AMenuRateChosenOnA1024WideScreenStaysAfterExit)
{
    ASSERT_TRUE(server->SetMode(Projector));
    StartTimer();
    timer->RightClick();
    // 开始, 停止, 倒计时选项设定, 显示隐藏设置, 全屏幕, 设置分辨率和刷新率 → its third item.
    timer->Keys("Down Down Down Down Down Down Right Down Down Return");
    const TXMode chosen{1024, 768, 70};
    EXPECT_EQ(server->WaitForMode(chosen, 5s), chosen);
    timer->Keys("Escape");
    ExpectEnded();
    EXPECT_EQ(server->CurrentMode(), chosen);
}

TEST_F(ProgramOnAChangingDesktop, TheMaximizedWindowFollowsEveryModeChange)
{
    // The outer frame is compared here, as a maximized window fills the work area together with
    // its decorations. The full-screen test compares the client area instead.
    const auto frame = [this] { return Frame(); };
    const auto workArea = [this] { return WorkArea(server->Name()); };
    ExpectCovering(Projector, frame, workArea, "mode-start");

    // From outside: the display settings, a projector plugged in.
    ASSERT_TRUE(server->SetMode({1280, 1024, 60}));
    ExpectCovering({1280, 1024, 60}, frame, workArea, "mode-outside");

    // From the menu: 设置分辨率和刷新率 → "1440 X 960 (刷新率75)", its sixth item.
    timer->RightClick();
    // Right lands on the submenu's first item, so five more Downs reach the sixth.
    timer->Keys("Down Down Down Down Down Down Right Down Down Down Down Down Return");
    ExpectCovering({1440, 960, 75}, frame, workArea, "mode-menu");
}

TEST_F(ProgramOnAChangingDesktop, TheFullScreenWindowFollowsAModeChange)
{
    timer->Keys("F4");
    // The start has already switched the screen to 1024x768. Full screen must be reached before
    // the next mode change, or the test would follow a window that is still maximized.
    ASSERT_TRUE(PollUntil([this] { return Client() == QRect(0, 0, 1024, 768); }, 10s));
    const TXMode larger{1280, 1024, 60};
    ASSERT_TRUE(server->SetMode(larger));
    ExpectCovering(
        larger, [this] { return Client(); }, [] { return QRect(0, 0, 1280, 1024); }, "mode-full-screen");
}

// One way to end the program; the name becomes the last part of the test's name.
struct TEnding {
    const char* name;
    int signal;
};

class ProgramEndedBySignal : public ProgramScreenMode, public testing::WithParamInterface<TEnding> {};

// SIGINT, SIGTERM and SIGHUP end the program through its own clean-up;
// after SIGKILL the guardian steps in. Nobody closed the window: no farewell.
TEST_P(ProgramEndedBySignal, GivesTheScreenBackWithoutAFarewellPage)
{
    StartTimer();
    // Without seeing the switch first, finding FullHd at the end would prove nothing.
    ASSERT_EQ(server->WaitForMode(Projector, 5s), Projector);
    timer->Signal(GetParam().signal);
    ExpectEnded();
    // Polled after the exit, because after SIGKILL the mode is given back when the program is
    // already gone.
    EXPECT_EQ(server->WaitForMode(FullHd, 10s), FullHd);
    EXPECT_EQ(timer->OpenedPages(), "");
}

// Gives names such as
// ProgramScreenMode/ProgramEndedBySignal.GivesTheScreenBackWithoutAFarewellPage/Sigkill.
// GoogleTest wants these suffixes unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ProgramScreenMode, ProgramEndedBySignal,
                         testing::Values(TEnding{"Sigint", SIGINT}, TEnding{"Sigterm", SIGTERM},
                                         TEnding{"Sighup", SIGHUP}, TEnding{"Sigkill", SIGKILL}),
                         [](const testing::TestParamInfo<TEnding>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
