// The one place that chooses a display backend and its restore guard.
// KELVO_DISPLAY=null forces the null display (tests on a live X server);
// KELVO_DISPLAY=x11 takes X11 even where the session says Wayland.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/DisplayLoader.h"
#include "display/GuardianLink.h"
#include "display/NullDisplay.h"
#include "display/RestoreGuard.h"

#ifdef _WIN32
#include "display/Win32Display.h"
#else
#include "display/MutterDisplay.h"
#include "display/X11Display.h"
#endif

namespace {

enum class TOverride { None, Null, X11 };

// An unknown value is said once per call, so a typo is not taken for a
// setting that works.
TOverride DisplayOverride()
{
    const char* value = std::getenv("KELVO_DISPLAY");
    if (!value || !*value)
        return TOverride::None;
    if (std::strcmp(value, "null") == 0)
        return TOverride::Null;
    if (std::strcmp(value, "x11") == 0)
        return TOverride::X11;
    std::fprintf(stderr, "kelvo-timer: KELVO_DISPLAY=%s is neither null nor x11; ignored\n", value);
    return TOverride::None;
}

#ifndef _WIN32
// Under Wayland an X client's mode change is only pretended to that client:
// there the compositor's own display settings are asked.
bool WaylandSession()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (session && std::strcmp(session, "wayland") == 0);
}
#endif

} // namespace

std::unique_ptr<TDisplay> OpenSessionDisplay()
{
    const TOverride forced = DisplayOverride();
    if (forced == TOverride::Null)
        return nullptr;
#ifdef _WIN32
    return OpenWin32Display();
#else
    if (forced == TOverride::X11 || !WaylandSession())
        return OpenX11Display();
    // No Wayland client may set modes; GNOME's own display settings can.
    // Elsewhere (sway, Weston) the switch is refused without a word.
    return OpenMutterDisplay();
#endif
}

std::unique_ptr<TDisplay> CreateDisplay()
{
    if (auto display = OpenSessionDisplay())
        return display;
    return CreateNullDisplay();
}

std::unique_ptr<TRestoreGuard> CreateRestoreGuard()
{
    return CreateGuardianLink(GuardianBesideProgram());
}
