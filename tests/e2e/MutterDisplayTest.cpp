// The timer and its guardian on GNOME Shell, headless, with a laptop's
// 1920 x 1080 and a projector's 1280 x 800 on its right: the monitors' layout
// is changed and put back through Mutter's own display settings, as the
// shell's settings panel does, and read the way GNOME's tools read it.
// GNOME's virtual monitors have one mode each, so no mode changes here; the
// places of the monitors do, and with them what the timer saved and puts back.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "Compositors.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "ProgramFolder.h"
#include "WaylandTimer.h"

namespace {

using namespace std::chrono_literals;

const QRgb ClockGreen = qRgb(128, 255, 0);
const std::vector<std::string> LaptopAndProjector = {"1920x1080", "1280x800"};
const std::string Found = "Meta-0@0,0 Meta-1@1920,0";
const std::string ProjectorBelow = "Meta-0@0,0 Meta-1@0,1080";
// The guardian's layout word for each (see display/MutterConfig.h).
const std::string FoundWord = "0,0,1,0,1,Meta-0,1920x1080@60.000;1920,0,1,0,0,Meta-1,1280x800@60.000";
const std::string ProjectorBelowWord = "0,0,1,0,1,Meta-0,1920x1080@60.000;0,1080,1,0,0,Meta-1,1280x800@60.000";

// Every logical monitor as CONNECTOR@X,Y, from GetCurrentState as gdbus
// prints it; empty when it cannot be read.
std::string Monitors(const TWaylandSession& session)
{
    const std::filesystem::path file = session.User().Home() / "state.txt";
    // The output is added to what the file holds.
    std::filesystem::remove(file);
    const pid_t pid = session.User().Spawn(
        {"gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig", "--object-path",
         "/org/gnome/Mutter/DisplayConfig", "--method", "org.gnome.Mutter.DisplayConfig.GetCurrentState"},
        session.ClientEnvironment(), file.string());
    if (pid == 0 || !WaitForExit(pid, 10s))
        return {};
    const std::string state = FileBytes(file);
    // (x, y, scale, transform, primary, [('connector', …
    static const QRegularExpression logical(
        QStringLiteral(R"(\((-?\d+), (-?\d+), [\d.]+, (?:uint32 )?\d+, (?:true|false), \[\('([^']+)')"));
    QStringList monitors;
    for (auto matches = logical.globalMatch(QString::fromStdString(state)); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        monitors << match.captured(3) + QLatin1Char('@') + match.captured(1) + QLatin1Char(',') +
                        match.captured(2);
    }
    return monitors.join(QLatin1Char(' ')).toStdString();
}

// The guardian as it runs once the timer has died: its input ends at once.
bool RunGuardian(const TWaylandSession& session, const std::string& layout)
{
    const TProgramFolder folder({"kelvo-timer-guardian"}, std::nullopt);
    session.User().Own(folder.Path());
    return session.User().Run({"sh", "-c", "exec \"$0\" \"$@\" </dev/null",
                               (folder / "kelvo-timer-guardian").string(), "1920", "1080", "60", layout},
                              session.ClientEnvironment(), 20s);
}

class MutterDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(MissingPrerequisite(TCompositor::GnomeShell) +
                              (OnPath("gdbus") ? "" : "gdbus is not installed (libglib2.0-bin)"));
        session_ = StartGnomeShellOn(LaptopAndProjector);
        ASSERT_EQ(Monitors(*session_), Found);
    }

    std::unique_ptr<TWaylandSession> session_;
};

TEST_F(MutterDisplay, GuardianPutsTheSavedLayoutBack)
{
    ASSERT_TRUE(RunGuardian(*session_, ProjectorBelowWord));
    EXPECT_EQ(Monitors(*session_), ProjectorBelow);
    ASSERT_TRUE(RunGuardian(*session_, FoundWord));
    EXPECT_EQ(Monitors(*session_), Found);
}

TEST_F(MutterDisplay, GuardianGivenNoLayoutOfMutterChangesNothing)
{
    // An X11 layout word, as a guardian of another session would carry.
    EXPECT_TRUE(RunGuardian(*session_, "3200,1080;63,66,0,0,1,67"));
    EXPECT_EQ(Monitors(*session_), Found);
}

TEST_F(MutterDisplay, TimerPutsTheLayoutItFoundBackAtExit)
{
    TWaylandTimer timer(*session_, "[main]\r\ntime=300\r\n");
    ASSERT_TRUE(PollUntil([&] { return timer.UsesWaylandPlugin(); }, 15s)) << timer.Output();
    // Shown, so the start-up switch (refused: a virtual monitor has no
    // 1024 x 768) and the saving of the layout are behind it.
    const auto clockShown = [this] {
        const QImage shot = session_->Screenshot();
        return ColourArea(shot, shot.rect(), ClockGreen).pixels > 2000;
    };
    ASSERT_TRUE(PollUntil(clockShown, 15s)) << "the clock never showed\n" << timer.Output();
    EXPECT_EQ(Monitors(*session_), Found) << "a refused switch changed the layout";
    ASSERT_TRUE(RunGuardian(*session_, ProjectorBelowWord));
    ASSERT_EQ(Monitors(*session_), ProjectorBelow);

    session_->Keys({"Escape"});
    const auto status = timer.WaitForExit(15s);
    ASSERT_TRUE(status.has_value()) << "still running after ESC";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << timer.Output();
    EXPECT_EQ(Monitors(*session_), Found) << timer.Output();
}

} // namespace
