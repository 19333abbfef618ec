#include <cstdlib>
#include <cstring>

#include "NullDisplay.h"
#include "X11Display.h"

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Under Wayland an X client's mode change is only pretended to that client.
bool WaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return IsSet("WAYLAND_DISPLAY") || (type && std::strcmp(type, "wayland") == 0);
}

} // namespace

std::unique_ptr<TDisplay> CreateDisplay()
{
    if (!WaylandSession()) {
        if (auto display = OpenX11Display())
            return display;
    }
    return CreateNullDisplay();
}
