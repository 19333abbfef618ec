// The unpacked program, started as its desktop entry starts it, in an X
// server of its own: the window a task bar shows for it.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "PackageTree.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "Xvfb.h"
#include "texts/AppTexts.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using PackageTree::Unpacked;

// Ends the program however the test leaves.
struct TRunningProgram {
    pid_t pid;
    ~TRunningProgram() { Stop(pid, 5s); }
};

// The sizes of the theme's PNG icons, as "48x48".
std::set<std::string> ThemeIconSizes()
{
    std::set<std::string> sizes;
    for (const fs::directory_entry& folder : fs::directory_iterator(Unpacked(Installed::IconTheme)))
        if (fs::exists(folder.path() / "apps" / (std::string(Installed::AppId) + ".png")))
            sizes.insert(folder.path().filename().string());
    return sizes;
}

// The sizes of the pictures in a window's _NET_WM_ICON, as xprop draws them.
std::set<std::string> WindowIconSizes(const std::string& xpropOutput)
{
    std::set<std::string> sizes;
    const std::regex picture(R"(Icon \((\d+) x (\d+)\))");
    for (std::sregex_iterator found(xpropOutput.begin(), xpropOutput.end(), picture), end; found != end; ++found)
        sizes.insert((*found)[1].str() + "x" + (*found)[2].str());
    return sizes;
}

TEST(PackagedProgram, ShowsAWindowOfTheEntrysClassUnderTheDisplayNameWithEveryIconSize)
{
    KELVO_SKIP_IF_MISSING(PackageTree::MissingPrerequisite() + TXvfb::MissingPrerequisite());
    auto entry = PackageTree::Fields(Unpacked(Installed::DesktopEntry), '=');
    ASSERT_FALSE(entry["Exec"].empty()) << "no desktop entry in the unpacked package";

    TXvfb server(1024, 768);
    const fs::path output = PackageTree::Root().parent_path() / "program-output.log";
    const TRunningProgram program{
        Spawn({Unpacked(entry["Exec"]).string()},
              {{"DISPLAY=" + server.Name(), "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy"},
               Unpacked(entry["Path"]).string(),
               output.string()})};
    ASSERT_NE(program.pid, 0);

    const std::string x = "DISPLAY=" + server.Name() + " LC_ALL=C.UTF-8 ";
    std::string window;
    const bool shown = PollUntil(
        [&] {
            std::istringstream found(RunCommand(x + "xdotool search --onlyvisible --class " +
                                                entry["StartupWMClass"] + " 2>/dev/null"));
            return static_cast<bool>(found >> window);
        },
        15s);
    ASSERT_TRUE(shown) << "no window of class " << entry["StartupWMClass"] << "; the program said:\n"
                       << RunCommand("cat '" + output.string() + "'");

    const auto property = [&](const std::string& name) {
        return RunCommand(x + "xprop -notype -len 1000000 -id " + window + " " + name);
    };
    const std::string appId = Installed::AppId;
    EXPECT_EQ(property("WM_CLASS"), "WM_CLASS = \"" + appId + "\", \"" + appId + "\"\n");
    // Qt shows the display name alone only while the window's own caption is empty.
    EXPECT_EQ(property("_NET_WM_NAME"), std::string("_NET_WM_NAME = \"") + AppTexts::ApplicationTitle + "\"\n");
    EXPECT_EQ(WindowIconSizes(property("_NET_WM_ICON")), ThemeIconSizes());
}

} // namespace
