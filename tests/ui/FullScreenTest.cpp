// Runs once per screen size, see KELVO_TEST_SCREEN_CONFIG.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "FormFixture.h"

namespace {

using FullScreen = FormFixture;

TEST_F(FullScreen, PlacesTheDigitPanelForTheScreenHeight)
{
    Create();
    QWidget* panel = Find<QWidget>("pnl1");
    // Read before the switch, because at other screen heights the panel is expected to keep this
    // top.
    const int designedTop = panel->y();
    Item("N1")->trigger(); // F4
    EXPECT_TRUE(Item("N1")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, 2000));
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The full-screen state can be set before the new size arrives, so the height is awaited
    // separately. The pause after it gives a delayed move of the panel time to happen.
    ASSERT_TRUE(QTest::qWaitFor([this, screenHeight] { return form->height() == screenHeight; }, 2000));
    QTest::qWait(600);
    switch (screenHeight) {
    case 768:
        EXPECT_EQ(panel->y(), 142);
        break;
    case 1024:
        EXPECT_EQ(panel->y(), 351);
        break;
    default:
        EXPECT_EQ(panel->y(), designedTop);
    }

    Item("N1")->trigger();
    EXPECT_FALSE(Item("N1")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isFullScreen(); }, 2000));
    QTest::qWait(600);
    // Back in a window the panel is centred by height: a frame 690 high gives 345 - 242 = 103.
    EXPECT_EQ(panel->y(), form->frameGeometry().height() / 2 - 484 / 2);
}

} // namespace
