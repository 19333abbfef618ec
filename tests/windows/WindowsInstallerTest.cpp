// The per-user installer, as a teacher without administrator rights meets
// it: run (silently, /S) in a Wine prefix made for the test, with 32-bit Wine
// beside the 64-bit one (NSIS makes a 32-bit setup program). Wine has no
// Start menu and no list of installed programs to look at: their shortcut
// files and registry entries are read instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "Desktop.h"
#include "Files.h"
#include "Pixels.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "ShellLink.h"
#include "WinePrefix.h"
#include "XWindows.h"
#include "Xdotool.h"
#include "texts/AppTexts.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string UninstallKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\kelvo-timer";
const std::string InstallDirKey = "HKCU\\Software\\kelvo-timer";

// Every file and folder under the folder, by its relative path; folders end in "/".
std::set<std::string> EntriesUnder(const fs::path& folder)
{
    std::set<std::string> entries;
    std::error_code missing;
    for (fs::recursive_directory_iterator it(folder, missing), end; !missing && it != end; it.increment(missing)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        entries.insert(it->is_directory() ? relative + "/" : relative);
    }
    return entries;
}

std::string Listed(const std::set<std::string>& entries)
{
    std::string list;
    for (const std::string& entry : entries)
        list += entry + " ";
    return list;
}

std::string Unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

class InstalledPerUser : public testing::Test {
protected:
    void SetUp() override
    {
        KELVO_SKIP_IF_MISSING(TDesktop::MissingPrerequisite());
        KELVO_SKIP_IF_MISSING(TWinePrefix::MissingPrerequisite());
        KELVO_SKIP_IF_MISSING(TWinePrefix::Missing32BitWine());
        KELVO_SKIP_IF_MISSING(fs::exists(KELVO_WINDOWS_SETUP) ? ""
                                                              : "no installer at " KELVO_WINDOWS_SETUP
                                                                " (scripts/windows.sh builds it)");
        desktop = std::make_unique<TDesktop>(1024, 768);
        prefix = std::make_unique<TWinePrefix>((folder / "prefix").string(), desktop->Name());
        installed = fs::path(prefix->LocalAppData()) / "Programs" / "kelvo-timer";
        menu = fs::path(prefix->RoamingAppData()) / "Microsoft/Windows/Start Menu/Programs" /
               AppTexts::ApplicationTitle;
    }

    void TearDown() override
    {
        if (prefix)
            prefix->EndEverything();
    }

    // The setup's exit code, once it ended.
    std::string Install() const { return Run("wine '" KELVO_WINDOWS_SETUP "' /S >/dev/null 2>&1; echo $?"); }

    std::string Run(const std::string& command) const { return prefix->Run(desktop->Name(), command); }

    // The key's values by name, as reg.exe prints them (in code page 936).
    std::map<std::string, std::string> RegistryValues(const std::string& key) const
    {
        const std::string printed = Run("wine reg query '" + key + "' 2>/dev/null | iconv -f GB18030 -t UTF-8");
        static const std::regex value(R"( +(\S+) +REG_\w+ +(.*?)\r?)");
        std::map<std::string, std::string> values;
        std::istringstream lines(printed);
        std::smatch match;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_match(line, match, value))
                values[match[1].str()] = match[2].str();
        return values;
    }

    TTempFolder folder;
    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TWinePrefix> prefix;
    fs::path installed;
    fs::path menu;
};

TEST_F(InstalledPerUser, PutsTheProgramInLocalAppDataWithItsShortcutsAndItsEntryAndTheTimerStartsFromTheMenu)
{
    ASSERT_EQ(Install(), "0\n");

    // The package, byte for byte, and the uninstaller.
    const fs::path package = KELVO_WINDOWS_PACKAGE;
    std::set<std::string> expected = EntriesUnder(package);
    expected.insert("uninstall.exe");
    EXPECT_EQ(EntriesUnder(installed), expected) << Listed(EntriesUnder(installed));
    for (const std::string& entry : EntriesUnder(package)) {
        if (entry.back() != '/') {
            EXPECT_TRUE(FileBytes(installed / entry) == FileBytes(package / entry)) << entry;
        }
    }

    // The Start-menu folder: the program, the program serving other screens,
    // the uninstaller; each started in the installed folder, where the
    // program's sounds are.
    const std::string folderPath = prefix->DriveCPath(installed.string());
    const struct {
        std::string name;
        std::string target;
        std::string arguments;
    } shortcuts[] = {
        {std::string(AppTexts::ApplicationTitle) + ".lnk", folderPath + "\\kelvo-timer.exe", ""},
        {"在其他屏幕上显示倒计时.lnk", folderPath + "\\kelvo-timer.exe", "--remote"},
        {"卸载.lnk", folderPath + "\\uninstall.exe", ""},
    };
    EXPECT_EQ(EntriesUnder(menu).size(), std::size(shortcuts)) << Listed(EntriesUnder(menu));
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.name);
        const std::optional<TShellLink> link = ReadShellLink(menu / shortcut.name);
        ASSERT_TRUE(link.has_value()) << "no shortcut";
        EXPECT_EQ(link->target, shortcut.target);
        EXPECT_EQ(link->workingFolder, folderPath);
        EXPECT_EQ(link->arguments, shortcut.arguments);
    }

    // Its entry in the user's list of installed programs.
    std::map<std::string, std::string> entry = RegistryValues(UninstallKey);
    EXPECT_EQ(entry["DisplayName"], AppTexts::ApplicationTitle);
    EXPECT_EQ(entry["DisplayVersion"], KELVO_VERSION);
    EXPECT_EQ(entry["DisplayIcon"], folderPath + "\\kelvo-timer.exe");
    EXPECT_EQ(entry["UninstallString"], "\"" + folderPath + "\\uninstall.exe\"");

    // Started from its Start-menu shortcut: the window, black with "0379" in
    // yellow.
    Run("SDL_AUDIODRIVER=dummy wine start '" + prefix->DriveCPath((menu / shortcuts[0].name).string()) +
        "' >/dev/null 2>&1");
    const std::string window = TXdotool(desktop->Name()).WaitForWindow("kelvo-timer.exe", 60s);
    ASSERT_FALSE(window.empty()) << "the installed timer shows no window";
    EXPECT_EQ(WindowName(desktop->Name(), window), AppTexts::ApplicationTitle);
    const auto digits = [&] {
        const QImage shot = Screenshot(desktop->Name());
        return ColourArea(shot, QRect(0, 100, shot.width(), shot.height() - 200), qRgb(255, 255, 0)).pixels;
    };
    EXPECT_TRUE(PollUntil([&] { return digits() > 50000; }, 20s)) << "no \"0379\" in yellow";
}

TEST_F(InstalledPerUser, AReinstallAndTheUninstallerKeepTheTeachersConfigIni)
{
    ASSERT_EQ(Install(), "0\n");
    const std::string config = "[main]\r\ntitle=Mid-term\r\ntime=45\r\n";
    std::ofstream(installed / "config.ini", std::ios::binary | std::ios::trunc) << config;
    // A damaged program file: the reinstall puts it right.
    std::ofstream(installed / "1.wav", std::ios::binary | std::ios::trunc) << "x";

    ASSERT_EQ(Install(), "0\n");
    EXPECT_EQ(FileBytes(installed / "config.ini"), config);
    EXPECT_TRUE(FileBytes(installed / "1.wav") == FileBytes(fs::path(KELVO_WINDOWS_PACKAGE) / "1.wav"))
        << "the reinstall did not replace the program's files";

    // The uninstaller that the list of installed programs names, run
    // silently. It goes on from a copy of itself and returns at once.
    const std::string uninstaller = Unquoted(RegistryValues(UninstallKey)["UninstallString"]);
    ASSERT_FALSE(uninstaller.empty()) << "no uninstaller named";
    Run("wine '" + uninstaller + "' /S >/dev/null 2>&1");
    const auto uninstalled = [&] {
        return EntriesUnder(installed) == std::set<std::string>{"config.ini"} &&
               RegistryValues(UninstallKey).empty();
    };
    EXPECT_TRUE(PollUntil(uninstalled, 30s)) << "left: " << Listed(EntriesUnder(installed));
    EXPECT_EQ(FileBytes(installed / "config.ini"), config);
    EXPECT_FALSE(fs::exists(menu)) << "the Start-menu folder is still there";
    EXPECT_TRUE(RegistryValues(InstallDirKey).empty()) << "the install folder is still recorded";
}

} // namespace
