// The real program on a desktop, ended without warning in the middle of a
// count (SIGKILL, as a crash or a pulled plug ends it) and started again:
// what it asks, what it shows after 继续, and that a normal exit or a file it
// cannot trust leaves nothing to ask.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>

#include "Accessibility.h"
#include "Desktop.h"
#include "Files.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "TimerProcess.h"
#include "XWindows.h"
#include "recovery/CountRecordText.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string ApplicationTitle = "Kelvo教学专用倒计时定时器";
// "崩溃或断电后可继续计时" chosen in 更多设置.
const std::string Config = "[main]\r\ntime=300\r\n[more]\r\nkeep=1\r\n";
const std::string QuestionStart = "上次的倒计时尚未结束（还剩 ";

std::int64_t NowUtcMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds from now to an instant, as a count shows them: a part of a second
// left is a second.
std::int64_t SecondsUntil(std::int64_t utcMs)
{
    return (utcMs - NowUtcMs() + 999) / 1000;
}

class AfterAnUnexpectedEnd : public testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(TDesktop::MissingPrerequisite());
        KELVO_SKIP_IF_MISSING(TAccessibilityBus::MissingPrerequisite());
        desktop = std::make_unique<TDesktop>(1024, 768);
        accessibility = std::make_unique<TAccessibilityBus>(desktop->Name());
    }

    // The program, its user's configuration folder the test's own and kept
    // from one run to the next, as a machine's is.
    std::unique_ptr<TTimerProcess> Start()
    {
        std::vector<std::string> environment = accessibility->Environment();
        environment.push_back("XDG_CONFIG_HOME=" + configHome.Path().string());
        auto timer = std::make_unique<TTimerProcess>(desktop->Name(), Config, false, std::vector<std::string>{},
                                                     environment);
        EXPECT_TRUE(timer->WaitForWindow()) << timer->Output();
        return timer;
    }

    fs::path StatePath() const { return configHome / "kelvo-timer/count-state"; }
    std::optional<TCountRecord> Kept() const { return ParseCountRecord(FileBytes(StatePath())); }

    // A state file as a run that ended without warning would have left it.
    void LeaveStateFile(const std::string& bytes) const
    {
        fs::create_directories(StatePath().parent_path());
        fs::permissions(configHome.Path(), fs::perms::owner_all);
        fs::permissions(StatePath().parent_path(), fs::perms::owner_all);
        fs::remove(StatePath());
        std::ofstream(StatePath(), std::ios::binary) << bytes;
        fs::permissions(StatePath(), fs::perms::owner_read | fs::perms::owner_write);
    }

    // The labels of the windows with the program's caption: the main
    // window's and those of a box it shows.
    std::vector<std::string> Labels() const { return accessibility->LabelTexts(ApplicationTitle); }

    // The text of a label that begins so; empty while there is none.
    std::string LabelStarting(const std::string& start) const
    {
        for (const std::string& label : Labels())
            if (label.rfind(start, 0) == 0)
                return label;
        return {};
    }

    // The big digits, as a screen reader reads them; none while they are no number.
    std::optional<std::int64_t> Digits() const
    {
        for (const std::string& label : Labels())
            if (!label.empty() && label.size() < 10 && std::all_of(label.begin(), label.end(), ::isdigit))
                return std::stoll(label);
        return std::nullopt;
    }

    // Nothing was asked at the start: F5's about box opens, which it cannot
    // while a box of the start holds the window.
    void ExpectNothingAsked(TTimerProcess& timer) const
    {
        timer.Keys("F5");
        const std::string about = WaitForDialog(
            desktop->Name(), [&] { return timer.Windows(); }, timer.Window(), 10s);
        ASSERT_FALSE(about.empty()) << "F5 opened no about box";
        EXPECT_EQ(WindowName(desktop->Name(), about), "关于本程序");
        EXPECT_TRUE(accessibility->BoxButtonNames(ApplicationTitle).empty());
        timer.KeysToFocused("Return");
        EXPECT_TRUE(PollUntil([&] { return timer.Windows().size() == 1; }, 10s));
    }

    // Starts the count and waits until its state is on disk.
    TCountRecord StartCount(TTimerProcess& timer) const
    {
        timer.Keys("F1");
        std::optional<TCountRecord> kept;
        EXPECT_TRUE(PollUntil([&] { return (kept = Kept()).has_value(); }, 10s)) << FileBytes(StatePath());
        return kept.value_or(TCountRecord{});
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TAccessibilityBus> accessibility;
    TTempFolder configHome;
};

TEST_F(AfterAnUnexpectedEnd, TheCountGoesOnByTheWallClockAfter继续)
{
    TCountRecord record;
    {
        const std::unique_ptr<TTimerProcess> timer = Start();
        record = StartCount(*timer);
        EXPECT_EQ(record.times.durationSeconds, 300);
        EXPECT_EQ(record.durationText, "300");
        EXPECT_FALSE(record.times.pausedSinceUtcMs);
        EXPECT_NEAR(static_cast<double>(record.times.startUtcMs), static_cast<double>(NowUtcMs()), 10000);
        timer->Signal(SIGKILL);
        ASSERT_TRUE(timer->WaitForExit(10s));
    }
    ASSERT_TRUE(Kept()) << "the kill took the state with it";
    // The machine stayed off for a minute while the exam went on.
    record.times.startUtcMs -= 60000;
    LeaveStateFile(CountRecordText(record));
    const std::int64_t end = RecordedEndUtcMs(record);

    const std::unique_ptr<TTimerProcess> timer = Start();
    std::string question;
    ASSERT_TRUE(PollUntil([&] { return !(question = LabelStarting(QuestionStart)).empty(); }, 15s))
        << testing::PrintToString(Labels());
    const std::int64_t asked = std::stoll(question.substr(QuestionStart.size()));
    EXPECT_LE(std::abs(asked - SecondsUntil(end)), 1) << question;
    EXPECT_EQ(question, QuestionStart + std::to_string(asked) + " 秒），是否继续？");
    EXPECT_EQ(accessibility->BoxButtonNames(ApplicationTitle),
              (std::vector<std::string>{"放弃", "继续"})); // sorted
    Keep(Screenshot(desktop->Name()), "resume-question");

    timer->KeysToFocused("Return"); // 继续, the default
    std::optional<std::int64_t> shown;
    EXPECT_TRUE(PollUntil(
        [&] {
            shown = Digits();
            return shown && std::abs(*shown - SecondsUntil(end)) <= 1;
        },
        10s))
        << "digits " << shown.value_or(-1) << ", the wall clock says " << SecondsUntil(end);
    // The first number shows a second after F1: the kill may come before it.
    EXPECT_LE(shown.value_or(300), 300 - 60 + 1) << "counted from the kill, not by the wall clock";
    // The state goes on being kept for the next time, as it was.
    const std::optional<TCountRecord> kept = Kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->times.startUtcMs, record.times.startUtcMs);

    // A normal exit leaves nothing to ask.
    timer->Keys("Escape");
    ASSERT_TRUE(timer->WaitForExit(10s));
    EXPECT_FALSE(fs::exists(StatePath()));
    ExpectNothingAsked(*Start());
}

TEST_F(AfterAnUnexpectedEnd, 放弃ForgetsTheCount)
{
    TCountRecord record;
    record.times = {NowUtcMs() - 100000, 300, 0, std::nullopt};
    record.durationText = "300";
    LeaveStateFile(CountRecordText(record));
    const std::unique_ptr<TTimerProcess> timer = Start();
    ASSERT_TRUE(PollUntil([&] { return !LabelStarting(QuestionStart).empty(); }, 15s));
    timer->KeysToFocused("Escape"); // 放弃
    EXPECT_TRUE(PollUntil([&] { return !fs::exists(StatePath()); }, 10s));
    EXPECT_TRUE(PollUntil([&] { return timer->Windows().size() == 1; }, 10s));
    EXPECT_FALSE(LabelStarting("0379").empty()) << "a count runs: " << testing::PrintToString(Labels());
}

TEST_F(AfterAnUnexpectedEnd, ACountThatEndedMeanwhileIsReportedOnce)
{
    TCountRecord record;
    record.times = {NowUtcMs() - 400000, 300, 0, std::nullopt};
    record.durationText = "300";
    LeaveStateFile(CountRecordText(record));
    const QString endedAt =
        QDateTime::fromMSecsSinceEpoch(RecordedEndUtcMs(record)).toLocalTime().toString(QStringLiteral("HH:mm"));
    const std::string report = "上次的倒计时已于 " + endedAt.toStdString() + " 结束";
    {
        const std::unique_ptr<TTimerProcess> timer = Start();
        EXPECT_TRUE(PollUntil([&] { return !LabelStarting(report).empty(); }, 15s))
            << testing::PrintToString(Labels());
        EXPECT_EQ(accessibility->BoxButtonNames(ApplicationTitle), std::vector<std::string>{"确定"});
        timer->KeysToFocused("Return");
        EXPECT_TRUE(PollUntil([&] { return timer->Windows().size() == 1; }, 10s));
        EXPECT_FALSE(fs::exists(StatePath()));
        // Even a kill now leaves nothing more to say.
        timer->Signal(SIGKILL);
        ASSERT_TRUE(timer->WaitForExit(10s));
    }
    ExpectNothingAsked(*Start());
}

TEST_F(AfterAnUnexpectedEnd, AStateFileItCannotTrustIsIgnoredAndReplacedByTheNextCount)
{
    TCountRecord newer;
    newer.times = {NowUtcMs() - 10000, 300, 0, std::nullopt};
    newer.durationText = "300";
    const std::string newerText = CountRecordText(newer);
    for (const std::string& bytes : {std::string("version=1\nstart=x\n"), "version=2\n" + newerText.substr(10),
                                     std::string(100000, '\xff')}) {
        LeaveStateFile(bytes);
        const std::unique_ptr<TTimerProcess> timer = Start();
        ExpectNothingAsked(*timer);
        EXPECT_EQ(FileBytes(StatePath()), bytes) << "replaced before a count";
        const TCountRecord record = StartCount(*timer);
        EXPECT_EQ(record.times.durationSeconds, 300);
        timer->Keys("F2");
        EXPECT_TRUE(PollUntil([&] { return !fs::exists(StatePath()); }, 10s)) << "kept after a stop";
    }
}

TEST_F(AfterAnUnexpectedEnd, ANormalExitDuringACountLeavesNothingToAsk)
{
    const struct {
        const char* what;
        std::function<void(TTimerProcess&)> end;
    } endings[] = {
        {"ESC", [](TTimerProcess& timer) { timer.Keys("Escape"); }},
        {"SIGTERM, as at a logout", [](TTimerProcess& timer) { timer.Signal(SIGTERM); }},
    };
    for (const auto& ending : endings) {
        const std::unique_ptr<TTimerProcess> timer = Start();
        StartCount(*timer);
        ending.end(*timer);
        const std::optional<int> status = timer->WaitForExit(10s);
        ASSERT_TRUE(status) << ending.what;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ending.what;
        EXPECT_FALSE(fs::exists(StatePath())) << ending.what;
    }
    ExpectNothingAsked(*Start());
}

} // namespace
