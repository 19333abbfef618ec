// Runs once per screen size, see KELVO_TEST_SCREEN_CONFIG.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <functional>

#include "FormFixture.h"

namespace {

using FullScreen = FormFixture;

// Waits for the panel to come to `top` (the frame may still arrive and move
// it) and to stay there for a second and a half.
void ExpectPanelSettlesAt(const QWidget* panel, const std::function<int()>& top)
{
    QDeadlineTimer heldUntil(1500);
    const bool settled = QTest::qWaitFor(
        [&] {
            if (panel->y() != top())
                heldUntil = QDeadlineTimer(1500);
            return panel->y() == top() && heldUntil.hasExpired();
        },
        5000);
    EXPECT_TRUE(settled) << "the panel is at " << panel->y() << ", not " << top();
}

TEST_F(FullScreen, PlacesTheDigitPanelForTheScreenHeight)
{
    Create();
    QWidget* panel = Find<QWidget>("pnl1");
    const int designedTop = panel->y();
    Item("N1")->trigger(); // F4
    EXPECT_TRUE(Item("N1")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, 2000));
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    ASSERT_TRUE(QTest::qWaitFor([this, screenHeight] { return form->height() == screenHeight; }, 2000));
    switch (screenHeight) {
    case 768:
        ExpectPanelSettlesAt(panel, [] { return 142; });
        break;
    case 1024:
        ExpectPanelSettlesAt(panel, [] { return 351; });
        break;
    default:
        ExpectPanelSettlesAt(panel, [designedTop] { return designedTop; });
    }

    Item("N1")->trigger();
    EXPECT_FALSE(Item("N1")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !form->isFullScreen() && form->size() == TForm1::DesignedClientSize; }, 2000));
    ExpectPanelSettlesAt(panel, [this] { return form->frameGeometry().height() / 2 - 484 / 2; });
}

} // namespace
