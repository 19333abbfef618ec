#pragma once

#include <filesystem>
#include <map>
#include <string>

// Where the package puts things once installed.
namespace Installed {
inline constexpr const char* Program = "/usr/bin/kelvo-timer";
inline constexpr const char* Guardian = "/usr/bin/kelvo-timer-guardian";
inline constexpr const char* SoundsFolder = "/usr/share/kelvo-timer";
inline constexpr const char* Cues[] = {"1.wav", "2.mp3", "3.mp3"};
inline constexpr const char* DesktopEntry = "/usr/share/applications/kelvo-timer.desktop";
inline constexpr const char* Metainfo = "/usr/share/metainfo/kelvo-timer.metainfo.xml";
inline constexpr const char* IconTheme = "/usr/share/icons/hicolor";
// The licence of the script the control page signs with.
inline constexpr const char* CryptoJsLicence = "/usr/share/doc/kelvo-timer/copyright.cryptojs";
// One name for the package, its icon, its desktop entry and its window class.
inline constexpr const char* AppId = "kelvo-timer";
}

// The .deb of this build tree as the setup test package.BuildDeb left it:
// its files unpacked under a root folder, its control fields in DEBIAN/.
namespace PackageTree {

// Empty when the package can be unpacked here, else the reason it cannot.
std::string MissingPrerequisite();

std::filesystem::path Root();

// The unpacked copy of an installed absolute path.
std::filesystem::path Unpacked(const std::string& installedPath);

// The "key<separator>value" lines of a desktop entry ('=') or a control
// file (':'), values without leading blanks; the first line of a key wins
// and continuation lines are left out.
std::map<std::string, std::string> Fields(const std::filesystem::path& file, char separator);

// The control file's fields.
std::map<std::string, std::string> Control();

}
