/*
 * Checks what surrounds the digits: the title line, the clock, the help line and the badge, using
 * mouse events sent straight to the widgets. A title edit runs from a click through a scripted
 * answer to the label and then to config.ini, and the tests compare both ends. Answers are taken
 * from the front of dialogs.nextAnswers; an empty queue acts like a cancel and hands back the text
 * the box opened with.
 */
#include <QMouseEvent>
#include <QTest>

#include "FormFixture.h"

namespace {

using Decorations = FormFixture;

// Delivers a move with no button held directly to the widget, so the place of the real pointer
// does not matter and the handlers have run on return.
void MoveMouseOver(QWidget* widget)
{
    const QPointF inside(5, 5);
    QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

TEST_F(Decorations, TheTitleEditIsSavedAlsoWhenCancelled)
{
    Create(std::string("[main]\r\ntitle=Old\r\n"));
    const std::pair<std::optional<std::string>, std::string> answers[] = {
        {std::string("数学 期中考试"), "数学 期中考试"},
        {std::nullopt, "数学 期中考试"}, // cancel keeps it
        {std::string(""), ""},
    };
    // Each round starts from the title the last one left: Old becomes the typed title, the cancel
    // hands that title back, and the empty answer then clears it. The file must hold the title
    // after each of them, with an empty value after the last.
    for (const auto& [answer, title] : answers) {
        dialogs.nextAnswers = {answer};
        Click(Label("lbl7"));
        EXPECT_EQ(Text("lbl7"), title);
        EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=" + title + "\r\n");
    }
    EXPECT_EQ(dialogs.inputs.front(), "自定义标题|内容： |Old");
    // The empty line still takes clicks.
    Click(Label("lbl7"));
    // Three boxes came from the loop and the fourth from this click.
    EXPECT_EQ(dialogs.inputs.size(), 4u);
}

TEST_F(Decorations, ATitleFromAChineseWindowsShowsAndIsKeptByteForByte)
{
    // 期中考试 in GBK, as the Windows program wrote it.
    const std::string config = "[main]\r\ntitle=\xC6\xDA\xD6\xD0\xBF\xBC\xCA\xD4\r\ntime=60\r\n";
    Create(config);
    EXPECT_EQ(Text("lbl7"), "期中考试");
    // The first click cancels and the second confirms the same characters, which arrive as UTF-8.
    // Neither may turn the stored GBK bytes into UTF-8 or touch the time line, so the whole file
    // is compared.
    dialogs.nextAnswers = {std::nullopt, std::string("期中考试")};
    for (int click = 0; click < 2; ++click) {
        Click(Label("lbl7"));
        EXPECT_EQ(ConfigFile(), config) << "after " << dialogs.inputs.back();
    }
    EXPECT_EQ(dialogs.inputs.front(), "自定义标题|内容： |期中考试");
}

TEST_F(Decorations, WithoutConfigTheTitleLastsForTheRunOnly)
{
    Create();
    dialogs.nextAnswers = {std::string("Heute")};
    Click(Label("lbl7"));
    EXPECT_EQ(Text("lbl7"), "Heute");
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
}

TEST_F(Decorations, AFailedTitleSaveIsReportedAfterTheLineChanged)
{
    Create(std::string("[main]\r\n"));
    // With a folder in its place, config.ini cannot be opened for writing. This fails for root as
    // well, which removing write permission would not ensure.
    std::filesystem::remove(ConfigPath());
    std::filesystem::create_directory(ConfigPath());
    dialogs.nextAnswers = {std::string("New")};
    Click(Label("lbl7"));
    EXPECT_EQ(Text("lbl7"), "New");
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Unable to write to " + ConfigPath().string() + "."});
}

TEST_F(Decorations, TheToggleItemsHideAndShowTitleAndClock)
{
    Create();
    Item("N10")->trigger();
    EXPECT_FALSE(Item("N10")->isChecked());
    EXPECT_FALSE(Label("lbl7")->isVisible());
    Item("N11")->trigger();
    EXPECT_FALSE(Label("lbl2")->isVisible());
    Item("N10")->trigger();
    EXPECT_TRUE(Label("lbl7")->isVisible());
    EXPECT_TRUE(Item("N10")->isChecked());

    // Unlike the two items above, this one stays checked when triggered, and the badge stays in
    // view.
    Item("N12")->trigger();
    EXPECT_TRUE(Item("N12")->isChecked());
    EXPECT_TRUE(Label("img1")->isVisible());
}

TEST_F(Decorations, TheHelpLineLightsUpUnderTheMouseOnly)
{
    Create();
    QLabel* help = Label("lbl3");
    EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    // The line starts out lit, so a leave has to darken it before the move can show that the mouse
    // lights it again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(help, &leave);
    EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(Qt::black));
    MoveMouseOver(help);
    EXPECT_EQ(help->palette().color(QPalette::WindowText), QColor(255, 255, 0));
}

TEST_F(Decorations, TheBadgeHidesAfterItsTimeAndReturnsOnMovementOverTheDigitsAndLines)
{
    Create();
    QLabel* badge = Label("img1");
    auto* badgeTimer = form->findChild<QTimer*>(QStringLiteral("tmr2"));
    EXPECT_EQ(badgeTimer->interval(), 10000);
    EXPECT_TRUE(badgeTimer->isActive());

    // The shorter interval makes the hiding quick to see. The full 10000 ms is put back afterwards
    // because the checks on the remaining time depend on it.
    badgeTimer->setInterval(50);
    badgeTimer->start();
    ASSERT_TRUE(QTest::qWaitFor([badge] { return !badge->isVisible(); }, 1000));
    badgeTimer->setInterval(10000);

    for (const char* area : {"lbl7", "lbl2", "lbl3", "shp1"}) {
        // Hidden and stopped before each move, so that the checks show the effect of this area
        // alone.
        badge->hide();
        badgeTimer->stop();
        MoveMouseOver(Find<QWidget>(area));
        EXPECT_TRUE(badge->isVisible()) << area;
        EXPECT_TRUE(badgeTimer->isActive()) << area;
        // More than 9000 of 10000 ms left means that the move started a full interval.
        EXPECT_GT(badgeTimer->remainingTime(), 9000) << area;
    }

    // Elsewhere neither shows it nor restarts the timer.
    badge->hide();
    badgeTimer->stop();
    // The casts give the list one element type, which the compiler cannot deduce from three
    // different pointer types.
    for (QWidget* elsewhere :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(badge), static_cast<QWidget*>(Panel())})
        MoveMouseOver(elsewhere);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(badgeTimer->isActive());
}

TEST_F(Decorations, ClickingTheBadgeOpensTheSponsorPage)
{
    Create();
    Click(Label("img1"));
    EXPECT_EQ(dialogs.urls,
              std::vector<std::string>{std::string(KELVO_SITE_URL) + "/?thread-index-fid-1-tid-13.htm"});
}

TEST_F(Decorations, TheBadgeSitsFiftyPixelsInFromTheBottomRight)
{
    Create();
    for (QSize size : {QSize(984, 690), QSize(1300, 900)}) {
        form->resize(size);
        const QRect outer = form->frameGeometry();
        // The position counts from the outer frame and takes off the badge's size and the margin:
        // a frame of 984 by 690 puts it at (813, 599).
        EXPECT_EQ(Label("img1")->pos(), QPoint(outer.width() - 121 - 50, outer.height() - 41 - 50));
    }
    EXPECT_EQ(Label("img1")->size(), QSize(121, 41));
}

} // namespace
