// The real program on an X server whose modes really change.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "TimerProcess.h"
#include "XorgScreenTest.h"

namespace {

using namespace std::chrono_literals;

const TXMode FullHd{1920, 1080, 60};
const TXMode Projector{1024, 768, 60};

class ProgramScreenMode : public XorgScreenTest {
protected:
    void StartTimer()
    {
        timer = std::make_unique<TTimerProcess>(server->Name(), std::nullopt);
        ASSERT_TRUE(timer->WaitForWindow()) << timer->Output();
    }
    void ExpectEnded()
    {
        const auto status = timer->WaitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
    }

    std::unique_ptr<TTimerProcess> timer;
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
    StartTimer();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(server->CurrentMode(), found);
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
    ASSERT_EQ(server->WaitForMode(Projector, 5s), Projector);
    timer->Signal(GetParam().signal);
    ExpectEnded();
    EXPECT_EQ(server->WaitForMode(FullHd, 10s), FullHd);
    EXPECT_EQ(timer->OpenedPages(), "");
}

INSTANTIATE_TEST_SUITE_P(ProgramScreenMode, ProgramEndedBySignal,
                         testing::Values(TEnding{"Sigint", SIGINT}, TEnding{"Sigterm", SIGTERM},
                                         TEnding{"Sighup", SIGHUP}, TEnding{"Sigkill", SIGKILL}),
                         [](const testing::TestParamInfo<TEnding>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
