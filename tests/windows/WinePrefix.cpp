/*
 * Builds one Wine prefix for the test process and supplies what is needed to run programs in it.
 * The slow setup happens only when system.reg is absent, so a prefix already on disk is reused as
 * it stands. Shell commands here and programs started by callers share the entries of
 * Environment(), which is what leads them to the same prefix and server. The constructor checks
 * neither for Wine nor for the locale, so MissingPrerequisite() has to be asked first.
 */
#include "WinePrefix.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

#include "Processes.h"

namespace fs = std::filesystem;

namespace {

// Code page 936 comes from the locale Wine runs in.
const std::string ChineseLocale = "zh_CN.UTF-8";

bool LocaleAvailable()
{
    // The listing spells the encoding "utf8", unlike ChineseLocale. With -x the whole line must
    // match, so zh_CN.gbk does not count.
    return RunCommand("locale -a 2>/dev/null | grep -ix 'zh_CN.utf8'").find("zh_CN") != std::string::npos;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

}

std::string TWinePrefix::MissingPrerequisite()
{
    if (!OnPath("wine") || !OnPath("wineserver"))
        return "wine not found (install wine and wine64)";
    // The second check decides, not what localedef printed.
    if (!LocaleAvailable())
        RunCommand("localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 2>&1");
    if (!LocaleAvailable())
        return "the zh_CN.UTF-8 locale cannot be made here (localedef)";
    return "";
}

const TWinePrefix& TWinePrefix::Shared(const std::string& display)
{
    // Only the first call's display is used; later calls get the same prefix whatever they pass.
    // If the constructor throws, the next call tries again.
    static const TWinePrefix prefix(display);
    return prefix;
}

TWinePrefix::TWinePrefix(const std::string& display) : path_(KELVO_WINE_PREFIX)
{
    std::string environment = "DISPLAY=" + display + " ";
    for (const std::string& entry : Environment())
        environment += Quoted(entry) + " ";
    if (!fs::exists(fs::path(path_) / "system.reg")) {
        // No Mono or Gecko installer prompts: the program needs neither.
        const std::string init = "env " + environment +
                                 "WINEDLLOVERRIDES='mscoree,mshtml=' wineboot --init >/dev/null 2>&1; "
                                 "env " +
                                 environment + "wineserver --wait";
        // The server saves the registry as it ends, so waiting for it comes before the check for
        // system.reg.
        RunCommand(init);
        if (!fs::exists(fs::path(path_) / "system.reg"))
            throw std::runtime_error("wineboot did not make the prefix " + path_);
        // Latin text in a sans face, as on Windows, rather than Wine's
        // serif fallback.
        const fs::path fonts = fs::path(path_) / "drive_c/windows/Fonts";
        // A font missing on this machine is skipped, and so is a name already present, since
        // create_symlink would throw on it.
        for (const char* font : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
            if (fs::exists(font) && !fs::exists(fonts / fs::path(font).filename()))
                fs::create_symlink(font, fonts / fs::path(font).filename());
        // What +relay traces, when a test turns it on: the power requests.
        RunCommand("env " + environment +
                   "wine reg add 'HKCU\\Software\\Wine\\Debug' /v RelayInclude /t REG_SZ "
                   "/d 'kernel32.SetThreadExecutionState' /f >/dev/null 2>&1");
    }
}

void TWinePrefix::EndEverything() const
{
    std::string environment;
    for (const std::string& entry : Environment())
        environment += Quoted(entry) + " ";
    // -k only asks the server to end; -w holds the caller until it has.
    RunCommand("env " + environment + "wineserver -k >/dev/null 2>&1; env " + environment +
               "wineserver -w >/dev/null 2>&1");
}

std::string TWinePrefix::LocalAppData() const
{
    // Wine names the Windows user after the Unix one.
    const passwd* user = getpwuid(getuid());
    return path_ + "/drive_c/users/" + (user ? user->pw_name : "") + "/AppData/Local";
}

std::vector<std::string> TWinePrefix::Environment() const
{
    return {"WINEPREFIX=" + path_, "WINEARCH=win64", "WINEDEBUG=-all", "LC_ALL=" + ChineseLocale,
            "LANG=" + ChineseLocale};
}

std::string TWinePrefix::WindowsPath(const std::string& path)
{
    // Needs an absolute path: /tmp/a/sound.raw becomes Z:\tmp\a\sound.raw.
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}
