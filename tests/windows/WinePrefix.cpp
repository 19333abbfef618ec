/*
 * Makes a Wine prefix once and keeps it for later runs, and gives the means to run commands in it.
 * The constructor compares the installed Wine packages with the list stored in the prefix: a
 * mismatch wipes the folder, and a folder without system.reg is built anew. Shell commands for the
 * prefix go through Run(), which puts Environment() ahead of them, so path_ must be set before
 * anything else is called. The path methods only compute strings and touch no files.
 */
#include "WinePrefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

#include "Files.h"
#include "Processes.h"

namespace fs = std::filesystem;

namespace {

// Code page 936 comes from the locale Wine runs in.
const std::string ChineseLocale = "zh_CN.UTF-8";
// Which Wine made the prefix: what KELVO_WINE_PACKAGES printed then.
const char* const MadeByFile = "wine-packages";

bool LocaleAvailable()
{
    // RunCommand hands back output, not an exit status, so the line grep prints is the answer. The
    // locale is listed as zh_CN.utf8 though it is set as zh_CN.UTF-8.
    return RunCommand("locale -a 2>/dev/null | grep -ix 'zh_CN.utf8'").find("zh_CN") != std::string::npos;
}

// For one shell word: the text must hold no single quote itself, which would end the quoting
// early.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string WinePackages()
{
    return RunCommand("bash " + Quoted(KELVO_WINE_PACKAGES));
}

}

std::string TWinePrefix::MissingPrerequisite()
{
    if (!OnPath("wine") || !OnPath("wineserver"))
        return "wine not found (install wine and wine64)";
    // Tries to make the locale, then looks again, since localedef may lack the rights to install
    // it.
    if (!LocaleAvailable())
        RunCommand("localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 2>&1");
    if (!LocaleAvailable())
        return "the zh_CN.UTF-8 locale cannot be made here (localedef)";
    return "";
}

std::string TWinePrefix::Missing32BitWine()
{
    if (WinePackages().find("wine32:") == std::string::npos)
        return "no 32-bit Wine (scripts/install-deps.sh windows installs wine32:i386)";
    return "";
}

const TWinePrefix& TWinePrefix::Shared(const std::string& display)
{
    // Built by the first call only: a later call with another display gets the same prefix, still
    // tied to the first. If the constructor throws, the next call tries again.
    static const TWinePrefix prefix(KELVO_WINE_PREFIX, display);
    return prefix;
}

TWinePrefix::TWinePrefix(std::string path, const std::string& display) : path_(std::move(path))
{
    const std::string packages = WinePackages();
    const fs::path madeBy = fs::path(path_) / MadeByFile;
    if (fs::exists(path_) && FileBytes(madeBy) != packages) {
        // The server must be gone before the folder is: it writes its registry files when it
        // exits.
        EndEverything();
        fs::remove_all(path_);
    }
    if (fs::exists(fs::path(path_) / "system.reg"))
        return;
    // No Mono or Gecko installer prompts: the program needs neither.
    Run(display, "WINEDLLOVERRIDES='mscoree,mshtml=' wineboot --init >/dev/null 2>&1; wineserver --wait");
    // The server writes the registry out by the time it exits, so after that wait a missing
    // system.reg means the boot failed.
    if (!fs::exists(fs::path(path_) / "system.reg"))
        throw std::runtime_error("wineboot did not make the prefix " + path_);
    // Latin text in a sans face, as on Windows, rather than Wine's serif
    // fallback.
    const fs::path fonts = fs::path(path_) / "drive_c/windows/Fonts";
    // A font the host lacks is passed over, and a name already taken is left alone, as
    // create_symlink would throw on it.
    for (const char* font : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
        if (fs::exists(font) && !fs::exists(fonts / fs::path(font).filename()))
            fs::create_symlink(font, fonts / fs::path(font).filename());
    // What +relay traces, when a test turns it on: the power requests.
    Run(display, "wine reg add 'HKCU\\Software\\Wine\\Debug' /v RelayInclude /t REG_SZ "
                 "/d 'kernel32.SetThreadExecutionState' /f >/dev/null 2>&1");
    // Stamped last, so a build that broke off earlier does not carry the current package list.
    std::ofstream(madeBy, std::ios::binary) << packages;
}

std::string TWinePrefix::Run(const std::string& display, const std::string& command) const
{
    std::string environment = "DISPLAY=" + Quoted(display);
    for (const std::string& entry : Environment())
        environment += " " + Quoted(entry);
    // Exported, so the settings reach each command of a chain such as "wineboot; wineserver".
    // Export also accepts a wholly quoted 'NAME=value', which the shell would otherwise take for a
    // command name.
    return RunCommand("export " + environment + "; " + command);
}

void TWinePrefix::EndEverything() const
{
    // -k ends the server and its processes, -w returns once it is gone; no display is needed for
    // either.
    Run("", "wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
}

std::string TWinePrefix::UserFolder() const
{
    // Wine names the Windows user after the Unix one.
    const passwd* user = getpwuid(getuid());
    return path_ + "/drive_c/users/" + (user ? user->pw_name : "");
}

std::string TWinePrefix::LocalAppData() const
{
    return UserFolder() + "/AppData/Local";
}

std::string TWinePrefix::RoamingAppData() const
{
    return UserFolder() + "/AppData/Roaming";
}

std::vector<std::string> TWinePrefix::Environment() const
{
    return {"WINEPREFIX=" + path_, "WINEARCH=win64", "WINEDEBUG=-all", "LC_ALL=" + ChineseLocale,
            "LANG=" + ChineseLocale};
}

std::string TWinePrefix::WindowsPath(const std::string& path)
{
    // Drive Z: stands for the Linux root, so the path must be absolute: /tmp/a becomes Z:\tmp\a.
    return Backslashed("Z:" + path);
}

std::string TWinePrefix::DriveCPath(const std::string& path) const
{
    return Backslashed("C:/" + fs::path(path).lexically_relative(fs::path(path_) / "drive_c").generic_string());
}
