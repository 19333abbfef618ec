/*
 * Runs short counts on the real timer and checks the labels, the cues and the requests to keep the
 * sound ready. Ticks are handled only while qWaitFor runs the event loop.
 */
#include <QElapsedTimer>
#include <QTest>

#include "FormFixture.h"

namespace {

using Count = FormFixture;

TEST_F(Count, AShortCountRunsOnTheRealTimerToItsEnd)
{
    Create(std::string("[main]\r\ntime=2\r\n"));
    Key(Qt::Key_F1);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "2"; }, 1500));
    EXPECT_EQ(Text("lbl2"), "00:00:02");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "1"; }, 1500));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Text("lbl1") == "〇"; }, 1500));
    // Three ticks, showing 2, 1 and 〇, take about 3000 ms; the limit leaves 100 ms for timer
    // slack.
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(Text("lbl5"), "〇");
    EXPECT_EQ(Text("lbl2"), "00:00:00");
    EXPECT_FALSE(form->findChild<TTickTimer*>(QStringLiteral("tmr1"))->isActive());
    EXPECT_EQ(cues.played,
              (std::vector<TCue>{TCue::LastSecondsCue, TCue::LastSecondsCue, TCue::LastSecondsCue, TCue::EndCue}));
    // Within the last ten seconds from the start: ready from F1 to the end.
    EXPECT_EQ(cues.readiness, (std::vector<bool>{true, false}));
}

TEST_F(Count, StopReleasesTheSound)
{
    Create(std::string("[main]\r\ntime=5\r\n"));
    Key(Qt::Key_F1);
    // Five seconds is already within the sounding stretch, so the sound is readied on F1 itself,
    // before a tick.
    ASSERT_EQ(cues.readiness, std::vector<bool>{true});
    Key(Qt::Key_F2);
    EXPECT_EQ(cues.readiness, (std::vector<bool>{true, false}));
}

} // namespace
