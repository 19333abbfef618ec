// The one place that chooses a display backend and its restore guard.
// KELVO_DISPLAY=null forces the null display (tests on a live X server);
// KELVO_DISPLAY=x11 takes X11 even where the session says Wayland.
#include <cstdlib>
#include <cstring>

#include "display/DisplayLoader.h"
#include "display/GuardianLink.h"
#include "display/NullDisplay.h"
#include "display/RestoreGuard.h"

#ifdef _WIN32
#include "display/Win32Display.h"
#else
#include "display/X11Display.h"
#endif

namespace {

bool EnvironmentIs(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

bool NullDisplayForced()
{
    return EnvironmentIs("KELVO_DISPLAY", "null");
}

#ifndef _WIN32
// Under Wayland an X client's mode change is only pretended to that client.
bool WaylandSession()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (wayland && *wayland) || EnvironmentIs("XDG_SESSION_TYPE", "wayland");
}
#endif

} // namespace

std::unique_ptr<TDisplay> OpenSessionDisplay()
{
    if (NullDisplayForced())
        return nullptr;
#ifdef _WIN32
    return OpenWin32Display();
#else
    if (WaylandSession() && !EnvironmentIs("KELVO_DISPLAY", "x11"))
        return nullptr;
    return OpenX11Display();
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
