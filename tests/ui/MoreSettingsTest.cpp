/*
 * Runs the main window through FormFixture and checks how the options picked from menu item N21
 * change a running count, its labels and config.ini. A test gives Create the config text, queues
 * the dialog's answer in dialogs.nextMoreSettings, triggers N21, then starts the count with F1 and
 * polls the labels while real seconds pass. dialogs.moreSettingsShown records the options handed
 * to each opening of the dialog, so a second opening tells what the window took from the first.
 * Answers have to be queued before the trigger, because the dialog is over by the time trigger()
 * returns.
 */
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <filesystem>

#include "FormFixture.h"
#include "ui/window/WindowLook.h"

namespace {

using MoreSettings = FormFixture;

// Fields not set here keep their defaults, and defaults are not written to the file, so a test can
// compare the whole text of config.ini.
TCountOptions Chosen(bool overtime, TDigitsFormat digits)
{
    TCountOptions options;
    options.overtime = overtime;
    options.digits = digits;
    return options;
}

// Reads the colour from the label's palette, so these checks hold only as long as the window
// colours its digits through WindowText.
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
    // What the dialog was opened with, not what it answered: still the defaults, as the file has
    // no [more] section yet.
    EXPECT_FALSE(dialogs.moreSettingsShown[0].overtime);
    EXPECT_EQ(dialogs.moreSettingsShown[0].digits, TDigitsFormat::Seconds);
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=1\r\n[more]\r\novertime=1\r\ndigits=1\r\n");

    Key(Qt::Key_F1);
    // Each wait covers one tick of the count with half a second to spare.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "0:01"; }, 1500));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "〇"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow) << "the end as designed";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "+0:01"; }, 1500));
    EXPECT_EQ(Text("lbl5"), "+0:01");
    EXPECT_EQ(Text("lbl2"), "+00:00:01");
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::OvertimeRed);
    EXPECT_EQ(cues.played.back(), TCue::EndCue);
    // Taken after the end cue has sounded, so an equal size one tick later means that overtime
    // added none.
    const std::size_t cuesAtTheEnd = cues.played.size();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "+0:02"; }, 1500));
    EXPECT_EQ(cues.played.size(), cuesAtTheEnd) << "overtime counts in silence";

    Key(Qt::Key_F2);
    EXPECT_EQ(Text("lbl1"), "〇");
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow);

    // The next start reads them back.
    Destroy();
    // The argument is read before Create runs, so the new window starts from exactly what the last
    // one wrote.
    Create(ConfigFile());
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "0:01"; }, 1500));
}

TEST_F(MoreSettings, CancelledTheyChangeNothing)
{
    // Bare \n endings: the window writes \r\n, so even a rewrite of the same values would show.
    // With no answer queued, the dialog counts as cancelled.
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
    // The box comes while the window is created, before a key is pressed; the bad value then falls
    // back to Seconds.
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'x' is not a valid integer value."});
    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 1u);
    EXPECT_EQ(dialogs.moreSettingsShown[0].digits, TDigitsFormat::Seconds);
}

TEST_F(MoreSettings, AChoiceThatCannotBeKeptIsNotTaken)
{
    Create(std::string("[main]\r\ntime=1\r\n"));
    std::filesystem::remove(ConfigPath());
    // A directory in the file's place makes the write fail without touching permissions.
    std::filesystem::create_directory(ConfigPath());
    dialogs.nextMoreSettings.push_back(Chosen(true, TDigitsFormat::MinutesSeconds));
    Item("N21")->trigger();
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Unable to write to " + ConfigPath().string() + "."});
    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 2u);
    // The failed choice is dropped from memory too, not only from the file.
    EXPECT_FALSE(dialogs.moreSettingsShown[1].overtime);
}

// A stage is told in its colour and in words, its cue sounds once; the
// end is the designed yellow 〇 again. The stage's cue here is the tick's,
// which the designed count sounds only in "always" mode.
TEST_F(MoreSettings, ACountCrossingAStageShowsItsColourAndTextAndSoundsItsCueOnce)
{
    // The fields are the seconds left at which the stage begins, its colour, its cue (1 is the
    // tick's, 0 is none) and its text.
    Create(std::string("[main]\r\ntime=3\r\n[more]\r\nstages=2,#ff8000,1,还剩2秒\r\n"));
    ASSERT_FALSE(Panel()->AlwaysSound());
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "3"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow) << "before the first stage";
    EXPECT_TRUE(Label("lbl8")->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "2"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), QColor(0xff, 0x80, 0x00));
    EXPECT_TRUE(Label("lbl8")->isVisible());
    EXPECT_EQ(Text("lbl8"), "还剩2秒");
    // Still the same stage: it lasts from 2 down to the end, so the colour holds and the cue is
    // not repeated.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "1"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), QColor(0xff, 0x80, 0x00));
    EXPECT_EQ(std::count(cues.played.begin(), cues.played.end(), TCue::TickCue), 1);

    Key(Qt::Key_B); // held in the stage: both said in words
    EXPECT_EQ(Text("lbl8"), "已暂停 还剩2秒");
    Key(Qt::Key_B);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "〇"; }, 2500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow);
    EXPECT_TRUE(Label("lbl8")->isHidden());
    // Going on after the pause re-entered the stage without sounding its cue again.
    EXPECT_EQ(std::count(cues.played.begin(), cues.played.end(), TCue::TickCue), 1);
}

// Past the end overtime's red wins over the last stage's colour.
TEST_F(MoreSettings, StagesChosenInTheDialogAreKeptAndOvertimeIsRedOverThem)
{
    Create(std::string("[main]\r\ntime=1\r\n"));
    TCountOptions chosen;
    chosen.overtime = true;
    // No cue is kept as 0, and the colour as six hex digits after a #.
    chosen.stages = {{1, 0x0000ff, std::nullopt, "最后1秒"}};
    dialogs.nextMoreSettings.push_back(chosen);
    Item("N21")->trigger();
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=1\r\n[more]\r\novertime=1\r\nstages=1,#0000ff,0,最后1秒\r\n");
    Key(Qt::Key_F1);
    // The count starts at 1, already inside the stage, so the stage shows from the first digit
    // painted.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "1"; }, 1500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), QColor(0, 0, 0xff));
    EXPECT_EQ(Text("lbl8"), "最后1秒");
    // Two ticks away, 1 to 〇 to +1, hence the longer wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "+1"; }, 2500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::OvertimeRed);

    Item("N21")->trigger();
    ASSERT_EQ(dialogs.moreSettingsShown.size(), 2u);
    ASSERT_EQ(dialogs.moreSettingsShown[1].stages.size(), 1u);
    EXPECT_EQ(dialogs.moreSettingsShown[1].stages[0].text, "最后1秒");
}

TEST_F(MoreSettings, KeptStagesThatAreNoStagesShowTheDurationsErrorBoxAndAreNotUsed)
{
    const std::string file = "[main]\r\ntime=2\r\n[more]\r\nstages=1,red,0,最后1秒\r\n";
    Create(file);
    // One bad field, the colour, rejects the whole entry, and the box quotes all of it.
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'1,red,0,最后1秒' is not a valid integer value."});
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "1"; }, 2500));
    EXPECT_EQ(DigitsColour(Label("lbl1")), WindowLook::Yellow);
    EXPECT_TRUE(Label("lbl8")->isHidden());
    Key(Qt::Key_F2);
    // The rejected entry stays in the file as it was typed; a start and a stop do not rewrite it.
    EXPECT_EQ(ConfigFile(), file);
}

// "100:00:00" at the slider's size is wider than the digits' panel: it is
// drawn smaller, whole, rim and all.
TEST_F(MoreSettings, LongerDigitsShrinkToFitThePanel)
{
    // 360000 seconds are 100 hours of 3600, the shortest count with a three-digit hour.
    Create(std::string("[main]\r\ntime=360000\r\n[more]\r\ndigits=2\r\n"));
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "100:00:00"; }, 1500));
    const QWidget* panel = Find<QWidget>("pnl1");
    for (const char* layer : {"lbl1", "lbl5"}) {
        const QLabel* digits = Label(layer);
        // Each layer is measured in its own font: lbl5 is the larger one, so lbl1 fitting does not
        // prove that lbl5 does.
        EXPECT_LE(QFontMetricsF(digits->font()).horizontalAdvance(digits->text()), panel->width()) << layer;
    }
    const double shrunk = Label("lbl1")->font().pointSizeF();
    // Without this the width check could pass on digits that never needed shrinking.
    EXPECT_LT(shrunk, Panel()->DigitPoints());
    EXPECT_GT(Label("lbl5")->font().pointSizeF(), shrunk);
    // A digit fewer is fitted again, larger; within one shape the size holds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "99:59:59"; }, 2500));
    const double fewer = Label("lbl1")->font().pointSizeF();
    EXPECT_GT(fewer, shrunk);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "99:59:58"; }, 2500));
    EXPECT_EQ(Label("lbl1")->font().pointSizeF(), fewer);
}

// Seconds since midnight of a "HH:mm:ss" on the line.
int SecondsOfDay(const QString& time)
{
    // secsTo gives 0 for an invalid time, so match the text's form before calling. "01:00:10"
    // gives 3610.
    return QTime(0, 0).secsTo(QTime::fromString(time, QStringLiteral("HH:mm:ss")));
}

// An exam: the line under the title while the count is there, the ends
// from the start and the extra time, the designed controls where they were,
// the mark of a held count under it, the viewers told the same.
TEST_F(MoreSettings, TheStartAndEndLineShowsUnderTheTitleWhileThereIsACount)
{
    Create(std::string("[main]\r\ntime=600\r\n"));
    TCountOptions chosen;
    chosen.timesLine = TTimesLine::Seconds;
    chosen.extraPercents = {25};
    dialogs.nextMoreSettings.push_back(chosen);
    Item("N21")->trigger();
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=600\r\n[more]\r\nline=2\r\nextra=25\r\n");
    EXPECT_TRUE(Label("lbl10")->isHidden()) << "no count, no line";
    // Taken before the line appears, to compare once it shows: the line may not push the title or
    // the digits.
    const QRect title = Label("lbl7")->geometry();
    const QRect digits = Label("lbl1")->geometry();

    Key(Qt::Key_F1);
    ASSERT_TRUE(Label("lbl10")->isVisible());
    const QString line = Label("lbl10")->text();
    const QRegularExpression lineForm(QStringLiteral(
        "^开始 (\\d\\d:\\d\\d:\\d\\d)  结束 (\\d\\d:\\d\\d:\\d\\d)  \\+25% 结束 (\\d\\d:\\d\\d:\\d\\d)$"));
    const QRegularExpressionMatch times = lineForm.match(line);
    ASSERT_TRUE(times.hasMatch()) << line.toStdString();
    const int start = SecondsOfDay(times.captured(1));
    // Adding a day before the modulo carries an end past midnight: from 23:55:00 (86100) to
    // 00:05:00 (300) is 300 - 86100 + 86400 = 600.
    EXPECT_EQ((SecondsOfDay(times.captured(2)) - start + 86400) % 86400, 600);
    // A quarter more than 600 seconds is 750, counted from the start and not from the first end.
    EXPECT_EQ((SecondsOfDay(times.captured(3)) - start + 86400) % 86400, 750);
    EXPECT_EQ(Label("lbl7")->geometry(), title);
    EXPECT_EQ(Label("lbl1")->geometry(), digits);
    EXPECT_EQ(form->ShownState().times, line.toStdString());

    Key(Qt::Key_B);
    EXPECT_TRUE(Label("lbl8")->isVisible());
    EXPECT_EQ(Label("lbl8")->y(), Label("lbl10")->height()) << "the mark of a held count under the line";
    // Held, the line says for how long and moves the ends with it.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Label("lbl10")->text().contains(QStringLiteral("  暂停 1 秒")); }, 3000))
        << Text("lbl10");
    EXPECT_EQ(form->ShownState().times, Text("lbl10"));

    Key(Qt::Key_F2);
    EXPECT_TRUE(Label("lbl10")->isHidden());
    // With the line gone the mark's place goes back to the top.
    EXPECT_EQ(Label("lbl8")->y(), 0);
    EXPECT_EQ(form->ShownState().times, "");
}

TEST_F(MoreSettings, WithTheLineOffNothingShows)
{
    // Extra time alone does not turn the line on; that takes the line key, which is left out here.
    Create(std::string("[main]\r\ntime=600\r\n[more]\r\nextra=25\r\n"));
    Key(Qt::Key_F1);
    EXPECT_TRUE(Label("lbl10")->isHidden());
    EXPECT_EQ(form->ShownState().times, "");
}

} // namespace
