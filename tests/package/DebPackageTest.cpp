// The .deb built from this tree: what it installs where, the desktop entry
// that starts the program, and what the package says of itself.
#include <gtest/gtest.h>

#include <QImageReader>
#include <set>
#include <sstream>
#include <vector>

#include "Files.h"
#include "PackageTree.h"
#include "Prerequisites.h"
#include "Processes.h"
#include "texts/AppTexts.h"

namespace {

namespace fs = std::filesystem;
using PackageTree::Unpacked;

// Fixture for checks on the unpacked tree: paths from Installed go through Unpacked(), so the
// package itself need not be installed. SetUp() runs before each test and decides whether it is
// skipped, fails or goes on.
class DebPackage : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: a machine that cannot unpack a package skips, while one that can but
        // has no unpacked folder fails. The fatal failure also keeps the test body from running on
        // a tree that is not there.
        KELVO_SKIP_IF_MISSING(PackageTree::MissingPrerequisite());
        ASSERT_TRUE(fs::is_directory(PackageTree::Root())) << "no unpacked package: package.BuildDeb did not run";
    }
};

std::string InSounds(const char* cue)
{
    return std::string(Installed::SoundsFolder) + "/" + cue;
}

// "48x48" with ".png" gives /usr/share/icons/hicolor/48x48/apps/kelvo-timer.png.
std::string ThemeIcon(const std::string& size, const std::string& extension)
{
    return std::string(Installed::IconTheme) + "/" + size + "/apps/" + Installed::AppId + extension;
}

// The package names in a Depends field, without versions or alternatives.
std::set<std::string> PackageNames(const std::string& depends)
{
    std::set<std::string> names;
    std::istringstream entries(depends);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        std::string name;
        // The first blank-separated word is the name: "a (>= 1) | b, c" gives a and c. An entry of
        // blanks alone adds nothing.
        if (words >> name)
            names.insert(name);
    }
    return names;
}

TEST_F(DebPackage, InstallsTheProgramBesideItsGuardianWithSoundsIconsAndDesktopFiles)
{
    std::vector<std::string> files = {
        Installed::Program,  Installed::Guardian,           Installed::DesktopEntry,
        Installed::Metainfo, ThemeIcon("scalable", ".svg"), Installed::CryptoJsLicence};
    for (const char* cue : Installed::Cues)
        files.push_back(InSounds(cue));
    for (const char* size : {"48x48", "64x64", "128x128", "256x256"})
        files.push_back(ThemeIcon(size, ".png"));

    for (const std::string& file : files)
        EXPECT_TRUE(fs::is_regular_file(Unpacked(file))) << file;
    // The execute bit for others, since ordinary users are neither the owner nor in the group.
    for (const char* program : {Installed::Program, Installed::Guardian})
        EXPECT_NE(fs::status(Unpacked(program)).permissions() & fs::perms::others_exec, fs::perms::none)
            << program << " is not executable";
}

TEST_F(DebPackage, DrawsEachThemeIconInTheSizeItsFolderNames)
{
    int pictures = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(Unpacked(Installed::IconTheme))) {
        const std::string size = folder.path().filename().string();
        const fs::path png = Unpacked(ThemeIcon(size, ".png"));
        // A folder without a PNG, such as scalable with its SVG, has no pixel size to compare.
        if (!fs::exists(png))
            continue;
        // An unreadable picture has an invalid size, -1 by -1, which matches no folder name and so
        // fails too.
        const QSize drawn = QImageReader(QString::fromStdString(png.string())).size();
        EXPECT_EQ(std::to_string(drawn.width()) + "x" + std::to_string(drawn.height()), size);
        ++pictures;
    }
    // Keeps the loop from passing with nothing compared; four is the number of PNG sizes the
    // installation test lists.
    EXPECT_GE(pictures, 4);
}

TEST_F(DebPackage, DesktopEntryStartsTheInstalledProgramInItsSoundsFolder)
{
    const fs::path file = Unpacked(Installed::DesktopEntry);
    // Not const, because operator[] adds a missing key with an empty value, which then fails its
    // comparison below.
    auto entry = PackageTree::Fields(file, '=');

    EXPECT_EQ(entry["Exec"], Installed::Program);
    EXPECT_EQ(entry["Path"], Installed::SoundsFolder);
    for (const char* cue : Installed::Cues)
        EXPECT_TRUE(fs::is_regular_file(Unpacked(entry["Path"]) / cue)) << cue << " is not in the Path= folder";
    EXPECT_EQ(entry["Name[zh_CN]"], AppTexts::ApplicationTitle);
    EXPECT_EQ(entry["Icon"], Installed::AppId);
    // A desktop matches a window to its entry by this class.
    EXPECT_EQ(entry["StartupWMClass"], Installed::AppId);
    EXPECT_EQ(entry["Categories"], "Education;Utility;");
    EXPECT_EQ(entry["Actions"], "remote;");
    // The action's keys come after the main group's, which Fields() keeps.
    EXPECT_NE(FileBytes(file).find("\n[Desktop Action remote]\n"), std::string::npos);
    // The line breaks on both sides match the whole line, so a longer command does not pass.
    EXPECT_NE(FileBytes(file).find("\nExec=" + std::string(Installed::Program) + " --show-remote\n"),
              std::string::npos);

    // Needs desktop-file-utils.
    const std::string report = RunCommand("desktop-file-validate '" + file.string() + "' 2>&1; echo status=$?");
    // The shell appends the validator's exit status to its output, so one string carries both the
    // verdict and the messages shown on failure.
    EXPECT_NE(report.find("status=0"), std::string::npos) << report;
}

TEST_F(DebPackage, IsNamedAfterTheProgramWithTheProjectsVersion)
{
    auto control = PackageTree::Control();
    EXPECT_EQ(control["Package"], Installed::AppId);
    EXPECT_EQ(control["Version"], KELVO_VERSION);
}

TEST_F(DebPackage, DependsOnItsLibrariesTheChineseFontQtsChineseTextsAndQtsX11AndWaylandPlugins)
{
    const std::string depends = PackageTree::Control()["Depends"];
    // Whole names are compared; a search in the raw field would also accept a longer name that
    // contains a wanted one.
    const std::set<std::string> names = PackageNames(depends);
    // Fonts, translations and platform plugins are loaded at run time, so the program's linked
    // libraries do not reveal that they are needed.
    for (const char* needed : {"libqt6widgets6", "libsdl2-2.0-0", "libsndfile1", "libxrandr2", "fonts-noto-cjk",
                               "qt6-translations-l10n", "qt6-qpa-plugins", "qt6-wayland"})
        EXPECT_EQ(names.count(needed), 1u) << needed << " is not in: " << depends;
}

} // namespace
