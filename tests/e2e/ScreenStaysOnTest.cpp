// The real program keeps the screen on while it counts: through the
// desktop's service where there is one (org.freedesktop.ScreenSaver, else
// GNOME's session manager), else through the X server's screen saver. Idle, stopped, ended or gone, it holds
// nothing.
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

// A desktop's service that keeps the screen on, as the program finds it.
struct TDesktopService {
    const char* name;
    // What the stand-in serves: "freedesktop" or "gnome".
    const char* kind;
    const char* objectPath;
    // What the inhibit call is given, as the stand-in logs it.
    const char* inhibitArguments;
    const char* releaseMethod;

    std::string Inhibit(int cookie) const
    {
        return std::string("Inhibit ") + inhibitArguments + " " + std::to_string(cookie) + "\n";
    }
    std::string Release(int cookie) const
    {
        return std::string(releaseMethod) + " " + std::to_string(cookie) + "\n";
    }
};

const TDesktopService Freedesktop = {"Freedesktop", "freedesktop", "/org/freedesktop/ScreenSaver",
                                     "kelvo-timer 倒计时进行中", "UnInhibit"};
// Some desktops put org.freedesktop.ScreenSaver's object there.
const TDesktopService FreedesktopShortPath = {"ShortPath", "freedesktop", "/ScreenSaver",
                                              "kelvo-timer 倒计时进行中", "UnInhibit"};
// GNOME's session manager: no X window, and the flag that keeps the session from going idle.
const TDesktopService Gnome = {"GnomeSessionManager", "gnome", "/org/gnome/SessionManager",
                               "kelvo-timer 0 倒计时进行中 8", "Uninhibit"};

// The stand-in service on the bus.
class TStandInSaver {
public:
    TStandInSaver(const std::string& busAddress, const TDesktopService& service)
    {
        pid_ = Spawn({KELVO_STANDIN, service.kind, busAddress, service.objectPath, Log()});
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

class ScreenStaysOnDesktop : public ::testing::TestWithParam<TDesktopService> {};

TEST_P(ScreenStaysOnDesktop, InhibitsFromStartToTheEndStopOrExit)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    const TDesktopService& service = GetParam();
    TXvfb server(1024, 768);
    TPrivateBus bus;
    TStandInSaver saver(bus.Address(), service);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=3\r\n"), false, {},
                        {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()});
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    EXPECT_EQ(saver.Calls(), "") << "inhibited while idle";

    const auto callsAre = [&](const std::string& expected) {
        return PollUntil([&] { return saver.Calls() == expected; }, 10s);
    };
    // Held for a whole count, let go at its end.
    timer.Keys("F1");
    std::string expected = service.Inhibit(4711);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    expected += service.Release(4711);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    // A start during the count holds nothing more; stop lets go.
    timer.Keys("F1 F1");
    expected += service.Inhibit(4712);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    timer.Keys("F2");
    expected += service.Release(4712);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    // A terminating signal ends the program through its clean-up.
    timer.Keys("F1");
    expected += service.Inhibit(4713);
    EXPECT_TRUE(callsAre(expected)) << saver.Calls();
    timer.Signal(SIGTERM);
    ASSERT_TRUE(timer.WaitForExit(10s).has_value());
    expected += service.Release(4713);
    EXPECT_EQ(saver.Calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(EachService, ScreenStaysOnDesktop,
                         ::testing::Values(Freedesktop, FreedesktopShortPath, Gnome),
                         [](const ::testing::TestParamInfo<TDesktopService>& service) {
                             return std::string(service.param.name);
                         });

// A GNOME session offers both services: the count is held through one, the
// freedesktop one, and the other is left alone.
TEST(ScreenStaysOnBothServices, OnlyTheFreedesktopOneIsAsked)
{
    KELVO_SKIP_IF_MISSING(TXvfb::MissingPrerequisite());
    TXvfb server(1024, 768);
    TPrivateBus bus;
    TStandInSaver gnome(bus.Address(), Gnome);
    TStandInSaver freedesktop(bus.Address(), Freedesktop);
    TTimerProcess timer(server.Name(), std::string("[main]\r\ntime=600\r\n"), false, {},
                        {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()});
    ASSERT_TRUE(timer.WaitForWindow()) << timer.Output();
    timer.Keys("F1 F2");
    const std::string expected = Freedesktop.Inhibit(4711) + Freedesktop.Release(4711);
    EXPECT_TRUE(PollUntil([&] { return freedesktop.Calls() == expected; }, 10s)) << freedesktop.Calls();
    EXPECT_EQ(gnome.Calls(), "");
}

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
