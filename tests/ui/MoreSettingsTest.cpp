#include <QFontMetricsF>
#include <QTest>
#include <filesystem>

#include "FormFixture.h"
#include "ui/WindowLook.h"

namespace {

using MoreSettings = FormFixture;

TCountOptions Chosen(bool overtime, TDigitsFormat digits)
{
    TCountOptions options;
    options.overtime = overtime;
    options.digits = digits;
    return options;
}

QColor DigitsColour(QLabel* digits)
{
    return digits->palette().color(QPalette::WindowText);
}

TEST_F(MoreSettings, TheChoicesAreKeptInTheirOwnSectionAndCountPastTheEndInMinutes)
{
    Create(std::string("[main]\r\ntime=1\r\n"));
    dialogs.nextMoreSettings.push_back(Chosen(true, TDigitsFormat::MinutesSeconds));
    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 1u);
    EXPECT_FALSE(dialogs.moreSettingsShown[0].overtime);
    EXPECT_EQ(dialogs.moreSettingsShown[0].digits, TDigitsFormat::Seconds);
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=1\r\n[more]\r\novertime=1\r\ndigits=1\r\n");

    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "0:01"; }, 1500));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "〇"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow) << "the end as designed";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "+0:01"; }, 1500));
    EXPECT_EQ(Text("lbl5"), "+0:01");
    EXPECT_EQ(Text("lbl2"), "+00:00:01");
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::OvertimeRed);
    EXPECT_EQ(cues.played.back(), TCue::EndCue);
    const std::size_t cuesAtTheEnd = cues.played.size();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "+0:02"; }, 1500));
    EXPECT_EQ(cues.played.size(), cuesAtTheEnd) << "overtime counts in silence";

    Key(Qt::Key_F2);
    EXPECT_EQ(Text("lbl1"), "〇");
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow);

    // The next start reads them back.
    Destroy();
    Create(ConfigFile());
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "0:01"; }, 1500));
}

TEST_F(MoreSettings, CancelledTheyChangeNothing)
{
    const std::string designed = "[main]\ntime=1\n";
    Create(designed);
    Item("N21")->trigger();
    EXPECT_EQ(ConfigFile(), designed);
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "1"; }, 1500));
}

TEST_F(MoreSettings, AKeptValueThatIsNoChoiceShowsTheDurationsErrorBox)
{
    Create(std::string("[more]\r\ndigits=x\r\n"));
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'x' is not a valid integer value."});
    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 1u);
    EXPECT_EQ(dialogs.moreSettingsShown[0].digits, TDigitsFormat::Seconds);
}

TEST_F(MoreSettings, AChoiceThatCannotBeKeptIsNotTaken)
{
    Create(std::string("[main]\r\ntime=1\r\n"));
    std::filesystem::remove(ConfigPath());
    std::filesystem::create_directory(ConfigPath());
    dialogs.nextMoreSettings.push_back(Chosen(true, TDigitsFormat::MinutesSeconds));
    Item("N21")->trigger();
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Unable to write to " + ConfigPath().string() + "."});
    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 2u);
    EXPECT_FALSE(dialogs.moreSettingsShown[1].overtime);
}

// "100:00:00" at the slider's size is wider than the digits' panel: it is
// drawn smaller, whole, rim and all.
TEST_F(MoreSettings, LongerDigitsShrinkToFitThePanel)
{
    Create(std::string("[main]\r\ntime=360000\r\n[more]\r\ndigits=2\r\n"));
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "100:00:00"; }, 1500));
    const QWidget* panel = Find<QWidget>("pnl1");
    for (const char* layer : {"lbl1", "lbl5"}) {
        const QLabel* digits = Label(layer);
        EXPECT_LE(QFontMetricsF(digits->font()).horizontalAdvance(digits->text()), panel->width()) << layer;
    }
    EXPECT_LT(Label("lbl1")->font().pointSizeF(), Panel()->DigitPoints());
    EXPECT_GT(Label("lbl5")->font().pointSizeF(), Label("lbl1")->font().pointSizeF());
}

} // namespace
