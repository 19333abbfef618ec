#include <QLineEdit>
#include <QTest>

#include "FormFixture.h"

namespace {

using Pause = FormFixture;

TTickTimer* Tick(TForm1& form)
{
    return form.findChild<TTickTimer*>(QStringLiteral("tmr1"));
}

// The menu item and each key of a presenter's clicker hold the count and
// go on with it.
TEST_F(Pause, EachPauseKeyHoldsTheCountAndGoesOnWithIt)
{
    // Within the last seconds from the start: the sound is ready while it runs.
    Create(std::string("[main]\r\ntime=5\r\n"));
    const std::vector<std::function<void()>> pauses{[this] { Item("N20")->trigger(); },
                                                    [this] { Key(Qt::Key_PageDown); },
                                                    [this] { Key(Qt::Key_PageUp); }, [this] { Key(Qt::Key_B); }};
    QLabel* mark = Label("lbl8");
    Key(Qt::Key_F1);
    ASSERT_EQ(cues.readiness, std::vector<bool>{true});
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        pauses[i]();
        EXPECT_FALSE(Tick(*form)->isActive()) << i;
        EXPECT_TRUE(mark->isVisible()) << i;
        EXPECT_EQ(mark->text().toStdString(), "已暂停");
        // Held, not ended: the screen stays awake, the sound is let go.
        EXPECT_TRUE(wakeLock.held) << i;
        EXPECT_EQ(cues.readiness.back(), false) << i;
        pauses[i]();
        EXPECT_TRUE(Tick(*form)->isActive()) << i;
        EXPECT_EQ(cues.readiness.back(), true) << i;
        EXPECT_FALSE(mark->isVisible()) << i;
    }
}

TEST_F(Pause, AHeldCountHoldsItsDigitsAndGoesOnFromThem)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "120"; }, 1500));
    Key(Qt::Key_B);
    // Longer than a second: a held count shows no tick.
    EXPECT_FALSE(QTest::qWaitFor([this] { return Text("lbl1") != "120"; }, 1300));
    Key(Qt::Key_B);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "119"; }, 1500));
    EXPECT_TRUE(cues.played.empty());
}

TEST_F(Pause, F2DuringAPauseStopsAndLetsTheScreenSleep)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    Key(Qt::Key_B);
    Key(Qt::Key_F2);
    EXPECT_FALSE(Tick(*form)->isActive());
    EXPECT_FALSE(wakeLock.held);
    EXPECT_FALSE(Label("lbl8")->isVisible());
    EXPECT_EQ(Text("lbl1"), "〇");
}

TEST_F(Pause, TheClickersKeysTypedIntoTheOptionsFieldStayThere)
{
    Create(std::string("[main]\r\ntime=120\r\n"));
    Key(Qt::Key_F1);
    Key(Qt::Key_F3);
    QLineEdit* field = Find<QLineEdit>("edt1");
    field->setFocus();
    Key(Qt::Key_B, field);
    EXPECT_TRUE(Tick(*form)->isActive());
    EXPECT_FALSE(Label("lbl8")->isVisible());
}

TEST_F(Pause, WhileIdleNothingIsHeld)
{
    Create();
    Key(Qt::Key_B);
    EXPECT_FALSE(Label("lbl8")->isVisible());
    EXPECT_FALSE(wakeLock.held);
}

} // namespace
