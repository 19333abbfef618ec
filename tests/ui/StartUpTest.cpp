#include <QAccessible>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "FormFixture.h"

namespace {

// Reads the palette role that a label paints its text with.
QColor TextColor(QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

using StartUp = FormFixture;

TEST_F(StartUp, ShowsTheDesignedTextsIdle)
{
    Create();
    EXPECT_EQ(Text("lbl1"), "0379");
    EXPECT_EQ(Text("lbl5"), "0379");
    EXPECT_EQ(Text("lbl2"), "00:00:00");
    EXPECT_EQ(Text("lbl7"), "Kelvo专用倒计时器 1.1 免费版");
    EXPECT_EQ(Text("lbl3"),
              "\r\n功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序   ESC退出");
    // The task bar caption.
    EXPECT_EQ(form->windowTitle().toStdString(), "Kelvo教学专用倒计时定时器");
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Button1")->isVisible());
    EXPECT_TRUE(Label("img1")->isVisible());
    EXPECT_EQ(cues.opened, 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartUp, UsesTheDesignedColoursAndSizes)
{
    Create();
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(TextColor(Label("lbl1")), QColor(255, 255, 0));
    EXPECT_EQ(TextColor(Label("lbl5")), QColor(93, 93, 93));
    EXPECT_EQ(TextColor(Label("lbl2")), QColor(128, 255, 0));
    EXPECT_EQ(TextColor(Label("lbl3")), QColor(255, 255, 0));
    EXPECT_EQ(TextColor(Label("lbl7")), QColor(Qt::white));

    // At 96 DPI a point is 96 / 72 pixels: 350 points give 466.7, so 467, and 355 points give
    // 473.3, so 473.
    const std::pair<const char*, int> pixelSizes[] = {
        {"lbl1", 467}, {"lbl5", 473}, {"lbl2", 56}, {"lbl7", 40}, {"lbl3", 12},
    };
    for (const auto& [name, pixels] : pixelSizes) {
        const QFontInfo info(Label(name)->font());
        EXPECT_EQ(info.pixelSize(), pixels) << name;
    }
    EXPECT_TRUE(Label("lbl1")->font().bold());
    EXPECT_EQ(Label("lbl1")->font().pointSize(), 350);
    EXPECT_EQ(Label("lbl5")->font().pointSize(), 355);
    // The half-width digits of the stand-in keep "0379" inside the panel.
    EXPECT_LE(QFontMetrics(Label("lbl1")->font()).horizontalAdvance(QStringLiteral("0379")), 969);
}

TEST_F(StartUp, ControlsFollowTheirAnchorsWhenTheWindowGrows)
{
    Create();
    const std::pair<const char*, QRect> designed[] = {
        {"lbl3", {7, 648, 969, 41}},  {"lbl7", {32, 40, 921, 70}},    {"lbl2", {32, 592, 918, 56}},
        {"pnl1", {8, 109, 969, 484}}, {"pnl2", {344, 241, 329, 202}},
    };
    for (const auto& [name, rect] : designed)
        EXPECT_EQ(Find<QWidget>(name)->geometry(), rect) << name;

    form->resize(1284, 890); // 300 wider, 200 higher
    // lbl2 keeps its width of 918 and moves by its centre: 32 + 459 = 491 of 984 becomes about
    // 640.7 of 1284, less 459 gives 181. pnl1 grows in width only, and lbl1 and shp1 fill it.
    const std::pair<const char*, QRect> grown[] = {
        {"lbl3", {7, 848, 1269, 41}},  // left, right, bottom
        {"lbl7", {32, 40, 1221, 70}},  // left, top, right
        {"lbl2", {181, 792, 918, 56}}, // its centre at the same fraction of the width
        {"pnl1", {8, 109, 1269, 484}}, {"pnl2", {344, 241, 329, 202}},
        {"lbl1", {0, 0, 1269, 484}},   {"shp1", {0, 0, 1269, 484}},
    };
    for (const auto& [name, rect] : grown)
        EXPECT_EQ(Find<QWidget>(name)->geometry(), rect) << name;
}

TEST_F(StartUp, DrawsYellowDigitsWithAGreyRimUnderADiagonalHatch)
{
    Create();
    // Grabbing the panel draws its children too, so digits, rim and hatch are seen together as
    // layered.
    const QImage panel = Find<QWidget>("pnl1")->grab().toImage();
    int yellow = 0, grey = 0;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QColor c = panel.pixelColor(x, y);
            // Only exact matches add one, so the blended pixels of smoothed edges count for
            // neither colour.
            yellow += c == QColor(255, 255, 0);
            grey += c == QColor(93, 93, 93);
        }
    EXPECT_GT(yellow, 20000);
    EXPECT_GT(grey, 1000);

    // Across the middle of the digits the hatch cuts the yellow with black lines.
    int blackInYellowRow = 0;
    const int row = panel.height() / 2;
    for (int x = 0; x < panel.width(); ++x) {
        // Counts steps from yellow to black, so a black line several pixels wide counts once. The
        // test for x > 0 has to come before the look at x - 1.
        if (panel.pixelColor(x, row) == QColor(Qt::black) && x > 0 && x + 1 < panel.width() &&
            panel.pixelColor(x - 1, row) == QColor(255, 255, 0))
            ++blackInYellowRow;
    }
    EXPECT_GT(blackInYellowRow, 5);
}

TEST_F(StartUp, ExposesItsTextsToAssistiveTechnology)
{
    Create();
    const auto spoken = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string("<none>");
    };
    // Stopping changes the digits from "0379" to "〇", which shows that the spoken name follows the
    // current text and not the one from start-up.
    Key(Qt::Key_F2);
    EXPECT_EQ(spoken(Label("lbl1")), "〇");
    EXPECT_EQ(spoken(Label("lbl2")), "00:00:00");
    EXPECT_EQ(spoken(Label("lbl7")), "Kelvo专用倒计时器 1.1 免费版");
    EXPECT_EQ(spoken(Label("img1")), "点击查看，如何赞助我们！谢谢！");
    EXPECT_EQ(spoken(Find<QPushButton>("Button2")), "确定");
}

TEST_F(StartUp, ATitleFromConfigIsShownAsPlainText)
{
    Create(std::string("[main]\r\ntitle=<b>x</b><img src=y>\r\n"));
    EXPECT_EQ(Text("lbl7"), "<b>x</b><img src=y>");
    // With Qt's automatic format the label would take the tags for markup and show a bold x.
    EXPECT_EQ(Label("lbl7")->textFormat(), Qt::PlainText);
}

TEST_F(StartUp, AConfigWithoutATitleEmptiesTheTitleLine)
{
    // A config that exists but has no title gives an empty line; the built-in title appears only
    // when there is no config at all.
    Create(std::string("[main]\r\ntime=120\r\n"));
    EXPECT_EQ(Text("lbl7"), "");
}

TEST_F(StartUp, AnAudioDeviceThatFailsIsReportedOnceAndStartUpGoesOn)
{
    // Set before Create because the audio device is opened during start-up.
    cues.deviceFails = true;
    Create();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{AppTexts::DeviceFailedMessage});
    EXPECT_EQ(Text("lbl1"), "0379");
}

TEST_F(StartUp, SwitchesAScreenThatIsNot1024WideAndRestoresItWhenDestroyed)
{
    Create(std::nullopt, TScreenCaps{1280, 1024, 75});
    ASSERT_EQ(display->applied.size(), 1u);
    EXPECT_EQ(display->applied[0].mode.width, 1024u);
    Destroy();
    ASSERT_EQ(display->applied.size(), 2u);
    EXPECT_EQ(display->applied[1].mode.width, 1280u);
    EXPECT_EQ(display->applied[1].mode.frequency, 75u);
}

} // namespace
