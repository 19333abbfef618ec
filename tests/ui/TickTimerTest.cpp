#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "ManualClock.h"
#include "tick/DeadlineAlarm.h"
#include "tick/TickTimer.h"

namespace {

using namespace std::chrono_literals;

// An alarm the test rings by hand, at whatever the clock says then.
class TScriptedAlarm : public TDeadlineAlarm {
public:
    explicit TScriptedAlarm(std::function<void()> ring) : ring_(std::move(ring)) {}
    void ArmAt(TClock::Instant instant) override { armed = instant; }
    void Disarm() override { armed.reset(); }
    void Ring() { ring_(); }

    std::optional<TClock::Instant> armed;

private:
    std::function<void()> ring_;
};

// The tick rule on a clock the test moves: when each tick fires and what
// the next alarm is aimed at, with no waiting.
TEST(TickTimer, FiresOnTheWholeSecondsFromItsStart)
{
    TManualClock clock;
    TScriptedAlarm* alarm = nullptr;
    TTickTimer timer(nullptr, clock, [&alarm](QObject*, std::function<void()> ring) {
        auto made = std::make_unique<TScriptedAlarm>(std::move(ring));
        alarm = made.get();
        return made;
    });
    int fired = 0;
    QObject::connect(&timer, &TTickTimer::timeout, [&fired] { ++fired; });
    const TClock::Instant start = clock.Now();
    timer.start();

    const struct {
        const char* what;
        TClock::Instant advance; // before the alarm rings
        int fired;
        TClock::Instant next; // armed, from the start
        TClock::Instant due;  // of the latest tick, from the start
        bool restart = false;
    } steps[] = {
        {"on time", 1s, 1, 2s, 1s},
        {"a coarse alarm ringing early", 900ms, 1, 2s, 1s},
        {"late, with no second missed", 400ms, 2, 3s, 2s},
        {"a start while running keeps the phase", 0ms, 2, 3s, 2s, true},
        {"after a stall past two seconds: once", 2700ms, 3, 6s, 5s},
        {"then on the old phase", 1s, 4, 7s, 6s},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        clock.Advance(step.advance);
        if (step.restart)
            timer.start();
        else
            alarm->Ring();
        EXPECT_EQ(fired, step.fired);
        ASSERT_TRUE(alarm->armed);
        EXPECT_EQ(*alarm->armed - start, step.next);
        EXPECT_EQ(timer.LastDue() - start, step.due);
    }
    timer.stop();
    EXPECT_FALSE(alarm->armed);
    alarm->Ring(); // one already on its way
    EXPECT_EQ(fired, 4);

    clock.Advance(300ms);
    timer.start(); // stopped: a new phase
    EXPECT_EQ(*alarm->armed - start, 7300ms);
}

// The window's tick timer on the real boot clock, with a loop that stands
// still for a while, as it does behind a slow fsync.
TEST(TickTimer, KeepsItsPhaseThroughARestartAndAStallAndFiresOnceAfterIt)
{
    TTickTimer timer(nullptr);
    std::vector<TClock::Instant> fired;
    QObject::connect(&timer, &TTickTimer::timeout, [&fired] { fired.push_back(BootClock().Now()); });
    const TClock::Instant start = BootClock().Now();
    timer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 1; }, 3000));
    QTest::qWait(300);
    timer.start(); // running: keeps its phase
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 2; }, 3000));
    // Stands still past seconds 3 and 4.
    std::this_thread::sleep_for(2500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 4; }, 3000));
    timer.stop();
    QTest::qWait(1200);
    EXPECT_EQ(fired.size(), 4u) << "fired after stop";

    std::vector<TClock::Instant> since;
    for (const TClock::Instant at : fired)
        since.push_back(at - start);
    EXPECT_GE(since[0], 1s);
    EXPECT_GE(since[1], 2s);
    EXPECT_LT(since[1], 2300ms) << "the restart moved the second";
    // Once at the end of the stall, not once per missed second ...
    EXPECT_GE(since[2], 4500ms);
    EXPECT_LT(since[2], 4800ms);
    // ... and then back on the whole seconds from the start.
    EXPECT_GE(since[3], 5s);
    EXPECT_LT(since[3], 5300ms);
}

} // namespace
