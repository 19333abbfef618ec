/*
 * Drives a real main window through menu actions, keys, a context click and close(), then checks
 * its widgets and what the fixture's fakes recorded. Each test first calls Create, with config.ini
 * text where a stored time matters, and then compares labels, the tmr1 timer, dialogs, cues or
 * display modes. The scripted dialogs return at once, so a box's text can be read right after the
 * key that raised it.
 */
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FormFixture.h"

namespace {

using Commands = FormFixture;

TTickTimer* Tick(TForm1& form)
{
    return form.findChild<TTickTimer*>(QStringLiteral("tmr1"));
}

TEST_F(Commands, TheMenuHoldsEveryItemInOrderWithItsShortcut)
{
    Create();
    QMenu* menu = Find<QMenu>("pm1");
    std::vector<std::string> items;
    // Each entry is name, text and shortcut joined by single spaces, so an action with neither
    // text nor shortcut gives "N2  " with two trailing spaces.
    for (QAction* item : menu->actions())
        items.push_back(item->objectName().toStdString() + " " + item->text().toStdString() + " " +
                        item->shortcut().toString().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{
                         "N3 开始 F1", "N4 停止 F2", "N5 倒计时选项设定 F3", "N2  ", "N9 显示隐藏设置 ",
                         "N1 全屏幕 F4", "N13 设置分辨率和刷新率 ", "N6 关于本程序 F5", "N18  ", "N20 暂停/继续 ",
                         "N22 锁定 Ctrl+Shift+L", "N21 更多设置… ", "N19 显示在 ", "N15 手机遥控与多屏显示… ",
                         "N16 撤销所有遥控设备 ", "N17 允许手机配对（2 分钟） ", "N7  ", "N8 退出程序 "}));
    // These three are not in the list above, so they are no direct entries of pm1; Item finds them
    // because it searches all descendants of the form.
    for (const char* toggle : {"N10", "N11", "N12"})
        EXPECT_TRUE(Item(toggle)->isChecked()) << toggle;
    EXPECT_FALSE(Item("N1")->isChecked());

    std::vector<std::string> modes;
    for (QAction* item : Item("N13")->menu()->actions())
        modes.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_EQ(modes,
              (std::vector<std::string>{"1024 X 768 (刷新率60)", "1024 X 768 (刷新率65)", "1024 X 768 (刷新率70)",
                                        "1024 X 768 (刷新率75)", "-", "1440 X 960 (刷新率70)",
                                        "1440 X 960 (刷新率75)", "1440 X 960 (刷新率80)"}));
}

TEST_F(Commands, ARightClickAnywhereOpensTheMenu)
{
    Create();
    QWidget* digits = Find<QWidget>("shp1");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), digits->mapToGlobal(QPoint(10, 10)));
    // sendEvent delivers before it returns and no event loop runs in between, so the menu must be
    // visible straight away.
    QApplication::sendEvent(digits, &click);
    QMenu* menu = Find<QMenu>("pm1");
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(Commands, F1WithAStoredDurationStartsCounting)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    EXPECT_TRUE(Tick(*form)->isActive());
    EXPECT_FALSE(Panel()->isVisible());
}

TEST_F(Commands, F1WithoutADurationOpensTheOptions)
{
    Create();
    Key(Qt::Key_F1);
    EXPECT_FALSE(Tick(*form)->isActive());
    EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(Commands, F1DuringACountKeepsTheRunningSecond)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // Well inside the first second: a timer restarted by the second F1 would first fire near 1600
    // ms, past the 1400 ms limit below, while an untouched one fires near 1000 ms.
    QTest::qWait(600);
    Key(Qt::Key_F1);
    // The first second ends 1 s after the first F1, not after the second.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "120"; }, 2000));
    EXPECT_LT(sinceFirst.elapsed(), 1400);
}

TEST_F(Commands, AStoredTimeThatIsNoNumberShowsTheErrorBox)
{
    Create(std::string("[main]\r\ntime=abc\r\n"));
    Key(Qt::Key_F1);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_FALSE(Tick(*form)->isActive());
}

TEST_F(Commands, F2WhileIdleResetsTheDisplays)
{
    Create();
    Key(Qt::Key_F2);
    EXPECT_EQ(Text("lbl1"), "〇");
    EXPECT_EQ(Text("lbl5"), "〇");
    EXPECT_EQ(Text("lbl2"), "00:00:00");
}

TEST_F(Commands, F3CentresTheOptionsPanelOnTheWindow)
{
    Create();
    form->resize(1200, 700);
    Key(Qt::Key_F3);
    TOptionsPanel* panel = Panel();
    EXPECT_TRUE(panel->isVisible());
    // Integer halves: a frame 1200 wide puts the panel at 600 - 164 = 436, and one 1000 wide at
    // 500 - 164 = 336, so the checks below can tell a kept place from a new one.
    EXPECT_EQ(panel->x(), form->frameGeometry().width() / 2 - 329 / 2);
    EXPECT_EQ(panel->y(), 241);

    // Keeps that place through a resize until shown again.
    const int left = panel->x();
    form->resize(1000, 700);
    EXPECT_EQ(panel->x(), left);
    Key(Qt::Key_F3);
    EXPECT_EQ(panel->x(), form->frameGeometry().width() / 2 - 329 / 2);
}

TEST_F(Commands, F5ShowsTheAboutBox)
{
    Create();
    Key(Qt::Key_F5);
    ASSERT_EQ(dialogs.informations.size(), 1u);
    EXPECT_EQ(dialogs.informations[0].first, AppTexts::AboutCaption);
    const std::string& text = dialogs.informations[0].second;
    // rfind from position 0 can match only at the very start, so a result of 0 means the text has
    // this prefix.
    EXPECT_EQ(
        text.rfind(
            "感谢您使用本程序！\r\n\r\n\r\n可用于教学、演讲倒计时、比赛倒计时、活动倒计时等。       \r\n\r\n\r\n",
            0),
        0u);
    EXPECT_NE(text.find("\r\n电话：暂无\r\n\r\n" + std::string(42, '-') + "\r\n"), std::string::npos);
}

TEST_F(Commands, EscClosesOnlyWhenNoControlHoldsTheKeyboard)
{
    Create();
    Key(Qt::Key_F3);
    QLineEdit* field = Find<QLineEdit>("edt1");
    field->setFocus();
    // Sent to the field rather than the window, as a key press is while the field has the focus.
    Key(Qt::Key_Escape, field);
    EXPECT_TRUE(form->isVisible());

    Find<QPushButton>("Button3")->click(); // 取消
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Commands, ClosingReleasesTheSoundOpensTheFarewellPageAndRestoresTheScreen)
{
    Create(std::nullopt, TScreenCaps{1920, 1080, 60});
    Item("N8")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cues.closed, 1);
    EXPECT_EQ(dialogs.urls,
              std::vector<std::string>{std::string(KELVO_SITE_URL) + "/?thread-index-fid-1-tid-21.htm"});

    // Counted after the close, so the one extra mode below must come from destroying the window,
    // and it must have the 1920 width given to Create.
    const std::size_t applied = display->applied.size();
    Destroy();
    ASSERT_EQ(display->applied.size(), applied + 1);
    EXPECT_EQ(display->applied.back().mode.width, 1920u);
}

TEST_F(Commands, TheCloseBoxClosesLikeTheExitItem)
{
    Create();
    // Goes through the window's close event instead of the N8 action; both counts must be exactly
    // one.
    form->close();
    EXPECT_EQ(cues.closed, 1);
    EXPECT_EQ(dialogs.urls.size(), 1u);
}

} // namespace
