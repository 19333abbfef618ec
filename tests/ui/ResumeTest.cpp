// The running count kept on disk at each of its changes, and taken up again
// at the next start by the wall clock, as the window asks.
#include <QTest>
#include <fstream>

#include "FormFixture.h"
#include "recovery/CountRecordText.h"
#include "recovery/CountStateFile.h"

namespace {

using Resume = FormFixture;

// "崩溃或断电后可继续计时" chosen in 更多设置.
const std::string KeepChosen = "[more]\r\nkeep=1\r\n";

TTickTimer* Tick(TForm1& form)
{
    return form.findChild<TTickTimer*>(QStringLiteral("tmr1"));
}

std::optional<TCountRecord> Kept(const std::filesystem::path& path)
{
    return ParseCountRecord(FileBytes(path));
}

TEST_F(Resume, TheStateIsWrittenAtEachChangeOfTheCountAndNeverAtATick)
{
    Create("[main]\r\ntime=120\r\n" + KeepChosen);
    const std::int64_t keyAt = wallClock.NowUtcMs();
    EXPECT_FALSE(std::filesystem::exists(StatePath())) << "kept while idle";
    Key(Qt::Key_F1);
    std::optional<TCountRecord> kept = Kept(StatePath());
    ASSERT_TRUE(kept);
    // From the first number, a second after the key.
    EXPECT_NEAR(static_cast<double>(kept->times.startUtcMs), static_cast<double>(keyAt + 1000), 500);
    EXPECT_EQ(kept->times.durationSeconds, 120);
    EXPECT_EQ(kept->durationText, "120");
    EXPECT_FALSE(kept->times.pausedSinceUtcMs);

    // Each time taken away: only a change of the count writes it again.
    std::filesystem::remove(StatePath());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "119"; }, 2500));
    EXPECT_FALSE(std::filesystem::exists(StatePath())) << "written at a tick";
    Key(Qt::Key_B);
    kept = Kept(StatePath());
    ASSERT_TRUE(kept) << "not kept at the pause";
    EXPECT_TRUE(kept->times.pausedSinceUtcMs);
    std::filesystem::remove(StatePath());
    Key(Qt::Key_B);
    kept = Kept(StatePath());
    ASSERT_TRUE(kept) << "not kept at the resume";
    EXPECT_FALSE(kept->times.pausedSinceUtcMs);
    std::filesystem::remove(StatePath());
    Key(Qt::Key_F1);
    kept = Kept(StatePath());
    ASSERT_TRUE(kept) << "not kept at a restart";
    EXPECT_EQ(kept->times.suspendedMs, 0);

    Key(Qt::Key_F2);
    EXPECT_FALSE(std::filesystem::exists(StatePath())) << "kept after a stop";
}

TEST_F(Resume, ACountThatEndsOrRunsIntoOvertimeIsNoLongerKept)
{
    for (const bool overtime : {false, true}) {
        TCountOptions options;
        options.overtime = overtime;
        options.keepCount = true;
        dialogs.nextMoreSettings.push_back(options);
        Create(std::string("[main]\r\ntime=1\r\n"));
        Item("N21")->trigger();
        Key(Qt::Key_F1);
        EXPECT_TRUE(Kept(StatePath())) << overtime;
        ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "〇"; }, 2500)) << overtime;
        EXPECT_FALSE(std::filesystem::exists(StatePath())) << overtime;
        Destroy();
    }
}

TEST_F(Resume, ANormalExitLeavesNothingToGoOnWith)
{
    Create("[main]\r\ntime=120\r\n" + KeepChosen);
    Key(Qt::Key_F1);
    Key(Qt::Key_B);
    ASSERT_TRUE(Kept(StatePath()));
    Destroy();
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
}

TEST_F(Resume, UnchosenNothingIsKeptAndNothingAsked)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    Key(Qt::Key_B);
    EXPECT_FALSE(std::filesystem::exists(StatePath())) << "kept unasked";
    Destroy();

    // One kept while it was chosen, and the choice taken back since.
    TCountRecord record;
    record.times.startUtcMs = wallClock.NowUtcMs() - 10000;
    record.times.durationSeconds = 300;
    record.durationText = "300";
    ASSERT_TRUE(KeepCountState(QString::fromStdString(StatePath().string()), record));
    Create(std::string("[main]\r\ntime=120\r\n"));
    form->GoOnWithLastCount();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(Text("lbl1"), "0379");

    // Taken back during a count: what was kept goes.
    Destroy();
    Create("[main]\r\ntime=120\r\n" + KeepChosen);
    Key(Qt::Key_F1);
    ASSERT_TRUE(Kept(StatePath()));
    dialogs.nextMoreSettings.push_back(TCountOptions{});
    Item("N21")->trigger();
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
}

// A count that outlived the program: started 100 s ago, for 300 s, shown in
// minutes; config.ini says otherwise now.
class ACountLeftBehind : public FormFixture {
protected:
    TCountRecord Left(std::int64_t startedAgoMs, std::optional<std::int64_t> pausedAgoMs = std::nullopt)
    {
        TCountRecord record;
        record.times.startUtcMs = wallClock.NowUtcMs() - startedAgoMs;
        record.times.durationSeconds = 300;
        if (pausedAgoMs)
            record.times.pausedSinceUtcMs = wallClock.NowUtcMs() - *pausedAgoMs;
        record.durationText = "300";
        record.options.digits = TDigitsFormat::MinutesSeconds;
        EXPECT_TRUE(KeepCountState(QString::fromStdString(StatePath().string()), record));
        return record;
    }

    void StartAgain()
    {
        Create("[main]\r\ntime=60\r\n" + KeepChosen);
        form->GoOnWithLastCount();
    }
};

TEST_F(ACountLeftBehind, 继续GoesOnByTheWallClockWithTheOptionsItRanWith)
{
    const TCountRecord record = Left(100000);
    dialogs.nextAsks = {true};
    StartAgain();
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{"上次的倒计时尚未结束（还剩 200 秒），是否继续？|继续|放弃"});
    EXPECT_EQ(Text("lbl1"), "3:20");
    EXPECT_TRUE(Tick(*form)->isActive());
    EXPECT_TRUE(wakeLock.held);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "3:19"; }, 2500));
    // Kept again as it was, for a crash to come.
    const std::optional<TCountRecord> kept = Kept(StatePath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(CountRecordText(*kept), CountRecordText(record));
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=60\r\n" + KeepChosen);
}

TEST_F(ACountLeftBehind, AHeldCountComesBackHeld)
{
    // Counted 60 s, then held these 40 s: 240 s left however long it waits.
    Left(100000, 40000);
    dialogs.nextAsks = {true};
    StartAgain();
    EXPECT_EQ(dialogs.questions.at(0), "上次的倒计时尚未结束（还剩 240 秒），是否继续？|继续|放弃");
    EXPECT_EQ(Text("lbl1"), "4:00");
    EXPECT_FALSE(Tick(*form)->isActive());
    EXPECT_EQ(Text("lbl8"), "已暂停");
    Key(Qt::Key_B);
    EXPECT_TRUE(Tick(*form)->isActive());
    // The 40 s it was held before the program ended count as held.
    const std::optional<TCountRecord> kept = Kept(StatePath());
    ASSERT_TRUE(kept);
    EXPECT_GE(kept->times.suspendedMs, 40000);
    EXPECT_FALSE(kept->times.pausedSinceUtcMs);
}

TEST_F(ACountLeftBehind, 放弃ForgetsIt)
{
    Left(100000);
    dialogs.nextAsks = {false};
    StartAgain();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
    EXPECT_EQ(Text("lbl1"), "0379");
    EXPECT_FALSE(Tick(*form)->isActive());
}

TEST_F(ACountLeftBehind, AnEndPassedMeanwhileIsSaidOnceInLocalTime)
{
    // 09:00 local now; it ended 100 s ago.
    Left(400000);
    StartAgain();
    EXPECT_TRUE(dialogs.questions.empty());
    using TBox = std::pair<std::string, std::string>;
    const std::vector<TBox> ended = {{AppTexts::ApplicationTitle, "上次的倒计时已于 08:58 结束"}};
    EXPECT_EQ(dialogs.informations, ended);
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
    EXPECT_EQ(Text("lbl1"), "0379");
    form->GoOnWithLastCount();
    EXPECT_EQ(dialogs.informations.size(), 1u);
}

TEST_F(ACountLeftBehind, OneThatIsNoRecordIsNeitherAskedAboutNorRemovedUntilTheNextCount)
{
    std::filesystem::create_directories(StatePath().parent_path());
    std::ofstream(StatePath(), std::ios::binary) << "version=1\nstart=soon\n";
    std::filesystem::permissions(StatePath(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    StartAgain();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.informations.empty());
    Key(Qt::Key_F2);
    EXPECT_EQ(FileBytes(StatePath()), "version=1\nstart=soon\n");
    Key(Qt::Key_F1);
    const std::optional<TCountRecord> kept = Kept(StatePath());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->times.durationSeconds, 60);
}

} // namespace
