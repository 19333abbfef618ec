// The real program keeps the screen on while it counts: through the
// desktop's screen-saver service where there is one, else through the X
// server's screen saver. Idle, stopped, ended or gone, it holds nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "Files.h"
#include "Prerequisites.h"
#include "PrivateBus.h"
#include "Processes.h"
#include "TimerProcess.h"
#include "Xvfb.h"

// After Qt's headers: Xlib defines names Qt uses.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

using namespace std::chrono_literals;

// The stand-in org.freedesktop.ScreenSaver at an object path of the bus.
class TStandInSaver {
public:
    TStandInSaver(const std::string& busAddress, const std::string& objectPath)
    {
        pid_ = Spawn({KELVO_STANDIN, busAddress, objectPath, Log()});
        if (!PollUntil([&] { return FileBytes(Log()) == Ready; }, 10s))
            throw std::runtime_error("the stand-in service did not start: " + FileBytes(Log()));
    }
    ~TStandInSaver() { Stop(pid_, 5s); }
    // Every call it answered, one line each.
    std::string Calls() const { return FileBytes(Log()).substr(Ready.size()); }

private:
    std::string Log() const { return (folder_ / "calls").string(); }

    inline static const std::string Ready = "ready\n";
    TTempFolder folder_;
    pid_t pid_ = 0;
};

std::string Inhibit(int cookie)
{
    return "Inhibit kelvo-timer 倒计时进行中 " + std::to_string(cookie) + "\n";
}

std::string UnInhibit(int cookie)
{
    return "UnInhibit " + std::to_string(cookie) + "\n";
}

class ScreenStaysOnDesktop : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenStaysOnDesktop, InhibitsFromStartToTheEndStopOrExit)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    TXvfb server(1024, 768);
    TPrivateBus bus;
    TStandInSaver saver(bus.Address(), GetParam());
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=3\r\n"), false, {},
                        {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()});
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    EXPECT_EQ(saver.Calls(), "") << "inhibited while idle";

    const auto callsAre = [&](const std::string& expected) {
        return PollUntil([&] { return saver.Calls() == expected; }, 10s);
    };
    // Held for a whole count, let go at its end.
    timer.Keys("F1");
    std::string expected = Inhibit(4711);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    expected += UnInhibit(4711);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    // A start during the count holds nothing more; stop lets go.
    timer.Keys("F1 F1");
    expected += Inhibit(4712);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    timer.Keys("F2");
    expected += UnInhibit(4712);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    // A terminating signal ends the program through its clean-up.
    timer.Keys("F1");
    expected += Inhibit(4713);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    timer.Signal(SIGTERM);
    ASSERT_TRUE(timer.WaitForExit(10s).has_value());
    expected += UnInhibit(4713);
    EXPECT_EQ(saver.Calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(AtEitherPath, ScreenStaysOnDesktop,
                         ::testing::Values("/org/freedesktop/ScreenSaver", "/ScreenSaver"),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return testCase.index == 0 ? std::string("FreedesktopPath")
                                                        : std::string("ShortPath");
                         });

// Another client of the X server that watches its screen saver, which it
// sets to start after one idle second.
class TSaverWatch {
public:
    explicit TSaverWatch(const std::string& display) : display_(XOpenDisplay(display.c_str()))
    {
        if (!display_)
            throw std::runtime_error("cannot open " + display);
        XSetScreenSaver(display_, 1, 0, DontPreferBlanking, AllowExposures);
        XSync(display_, False);
    }
    ~TSaverWatch() { XCloseDisplay(display_); }
    TSaverWatch(const TSaverWatch&) = delete;
    TSaverWatch& operator=(const TSaverWatch&) = delete;

    bool SaverOn() const
    {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        return on;
    }
    // Whether the screen saver comes on within the time.
    bool ComesOn(std::chrono::milliseconds within) const
    {
        return PollUntil([this] { return SaverOn(); }, within);
    }

private:
    Display* display_;
};

TEST(ScreenStaysOnBareX, TheScreenSaverIsSuspendedOnlyWhileCounting)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    TXvfb server(1024, 768);
    const TSaverWatch watch(server.Name());
    // No desktop: a bus address where nothing listens.
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=600\r\n"), false, {},
                        {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kelvo-bus"});
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    EXPECT_TRUE(watch.ComesOn(5s)) << "idle, the screen saver should start";

    timer.Keys("F1");
    EXPECT_FALSE(watch.ComesOn(3s)) << "the screen saver started during a count";
    timer.Keys("F2");
    EXPECT_TRUE(watch.ComesOn(5s)) << "still suspended after stop";

    // Gone without any clean-up: the server lifts the suspension itself.
    timer.Keys("F1");
    EXPECT_FALSE(watch.ComesOn(2s));
    timer.Signal(SIGKILL);
    ASSERT_TRUE(timer.WaitForExit(5s).has_value());
    EXPECT_TRUE(watch.ComesOn(5s)) << "still suspended after the program was killed";
}

} // namespace
