/*
 * Exercises the options panel: its initial controls, the choice of a duration, the digit size
 * slider and the sound settings. A duration goes from the combo box through the confirm button
 * into config.ini, after which the panel hides and the tick timer starts; the failure tests check
 * that a bad number or a failed save stops that path early. Most tests open the panel with F3
 * first, while those that only set values reach the hidden controls directly.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "FormFixture.h"

namespace {

using Options = FormFixture;

TEST_F(Options, ThePanelHoldsTheDesignedControls)
{
    Create();
    QComboBox* durations = Find<QComboBox>("cbb1");
    QLineEdit* threshold = Find<QLineEdit>("edt1");
    QScrollBar* digitSize = Find<QScrollBar>("ScrollBar1");
    EXPECT_EQ(durations->count(), 11);
    // An index of -1 means that no duration is chosen yet.
    EXPECT_EQ(durations->currentIndex(), -1);
    EXPECT_EQ(durations->itemText(4).toStdString(), "倒计时5分钟");
    EXPECT_FALSE(Find<QRadioButton>("rb1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("rb2")->isChecked());
    EXPECT_EQ(threshold->text().toStdString(), "10");
    EXPECT_EQ(digitSize->minimum(), 200);
    EXPECT_EQ(digitSize->maximum(), 500);
    EXPECT_EQ(digitSize->value(), 350);
    EXPECT_EQ(Text("pnl3"), "倒计时选项设定");
    EXPECT_EQ(threshold->geometry(), QRect(176, 103, 27, 20));

    std::vector<std::string> tabOrder;
    // The focus chain is a ring through the window's widgets, so the walk keeps only those that
    // Tab can reach and stops at seven. If one were missing, the walk would go on past the panel
    // or come round to cbb1 again, and the comparison would fail.
    for (QWidget* widget = durations; tabOrder.size() < 7; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(widget->objectName().toStdString());
    EXPECT_EQ(tabOrder,
              (std::vector<std::string>{"cbb1", "rb1", "rb2", "Button2", "Button3", "ScrollBar1", "edt1"}));
}

TEST_F(Options, APresetIsStoredHidesThePanelAndCounts)
{
    Create(std::string("[main]\r\ntitle=T\r\n"));
    Key(Qt::Key_F3);
    Apply("倒计时5分钟");
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_TRUE(form->findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive());
    // Five minutes are stored as 300 seconds, and the title that was there before stays in place.
    EXPECT_EQ(ConfigFile(), "[main]\r\ntitle=T\r\ntime=300\r\n");
}

TEST_F(Options, ACustomDurationIsAskedFor)
{
    Create(std::string("[main]\r\n"));
    dialogs.nextAnswers = {std::string("45")};
    Key(Qt::Key_F3);
    Apply("自定义时间");
    // Nothing follows the last bar because the box opens with an empty text.
    EXPECT_EQ(dialogs.inputs, std::vector<std::string>{"自定义时间|倒计时多少秒？|"});
    EXPECT_EQ(ConfigFile(), "[main]\r\ntime=45\r\n");
}

TEST_F(Options, ACustomTextThatIsNoNumberIsReportedAndThePanelStays)
{
    Create(std::string("[main]\r\n"));
    dialogs.nextAnswers = {std::string("abc")};
    Key(Qt::Key_F3);
    Apply("自定义时间");
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_TRUE(Panel()->isVisible());
    // The number is checked before anything is stored, so the file keeps its old bytes.
    EXPECT_EQ(ConfigFile(), "[main]\r\n");
}

TEST_F(Options, AFailedSaveIsReportedAndNothingStarts)
{
    Create(std::string("[main]\r\n"));
    // The window has already started with a readable file; swapping it for a folder makes only the
    // later save fail.
    std::filesystem::remove(ConfigPath());
    std::filesystem::create_directory(ConfigPath());
    Key(Qt::Key_F3);
    Apply("倒计时30秒");
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "Unable to write to " + ConfigPath().string() + ".");
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_FALSE(form->findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive());
}

TEST_F(Options, CancelOnlyHidesThePanel)
{
    Create(std::string("[main]\r\n"));
    Key(Qt::Key_F3);
    // Makes a real choice first, so that the checks below show the cancel dropping it.
    Find<QComboBox>("cbb1")->setCurrentIndex(0);
    Find<QPushButton>("Button3")->click();
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(ConfigFile(), "[main]\r\n");
    EXPECT_FALSE(form->findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive());
}

TEST_F(Options, TheSliderSizesTheDigitsAndTheirRimAtOnce)
{
    Create();
    // Covers both ends of the range and a value between them. At 421 the digits are 421 points and
    // the rim label 426.
    for (int position : {200, 500, 421}) {
        Find<QScrollBar>("ScrollBar1")->setValue(position);
        EXPECT_EQ(Label("lbl1")->font().pointSize(), position);
        EXPECT_EQ(Label("lbl5")->font().pointSize(), position + 5);
    }
}

// Clicked as a person clicks: in the trough either side of the handle, and
// on the arrows.
TEST_F(Options, EachClickOnTheSliderMovesTheDigitsByOnePoint)
{
    Create();
    // The panel has to be open, since the clicks are aimed at places on the visible slider.
    Key(Qt::Key_F3);
    QScrollBar* digitSize = Find<QScrollBar>("ScrollBar1");
    ASSERT_TRUE(digitSize->isVisible());
    // Takes the end arrows to be as long as the bar is high, so that 8 pixels further in lies the
    // trough.
    const int arrow = digitSize->height();
    const int middle = digitSize->height() / 2;
    struct TClick {
        const char* where;
        int x;
        int change;
    };
    // The changes alternate, so from 350 the value goes 351, 350, 351, 350. The handle stays near
    // the middle and leaves both troughs free for the clicks.
    for (const TClick& click :
         {TClick{"right trough", digitSize->width() - arrow - 8, +1}, TClick{"left trough", arrow + 8, -1},
          TClick{"right arrow", digitSize->width() - 4, +1}, TClick{"left arrow", 4, -1}}) {
        // Read anew for each click, so that one wrong step does not fail the clicks after it.
        const int before = digitSize->value();
        QTest::mouseClick(digitSize, Qt::LeftButton, {}, QPoint(click.x, middle));
        EXPECT_EQ(digitSize->value(), before + click.change) << click.where;
        EXPECT_EQ(Label("lbl1")->font().pointSize(), digitSize->value()) << click.where;
    }
}

TEST_F(Options, TheSoundModeAndThresholdApplyAtTheNextTick)
{
    Create();
    QLineEdit* threshold = Find<QLineEdit>("edt1");
    threshold->setText(QStringLiteral("3"));
    EXPECT_EQ(form->Threshold(), 3);
    threshold->setText(QString()); // while retyping, the last number stands
    EXPECT_EQ(form->Threshold(), 3);
    // Text that is no number is treated like an empty field, without an error box: the threshold
    // stays at 3.
    threshold->setText(QStringLiteral("x"));
    EXPECT_EQ(form->Threshold(), 3);
    EXPECT_FALSE(form->AlwaysSound());
    Find<QRadioButton>("rb1")->setChecked(true);
    EXPECT_TRUE(form->AlwaysSound());
}

} // namespace
