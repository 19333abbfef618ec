/*
 * Each query opens its own connection to the named display, asks about a window or the root
 * window, and closes the connection on return. Window ids arrive as decimal text and become X ids
 * in one helper, and nearly every answer comes from a property read through one template. A
 * display that cannot be opened, a vanished window or an unset property gives an empty or fallback
 * result, so callers can poll without handling errors.
 */
#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <memory>

namespace {

using TDisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// A window that went away while we looked (the program ended) is an answer,
// not a reason for Xlib to end the test program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The error handler is process-wide and stays installed after the connection closes. It is set
// before any request, because Xlib's default handler would exit the process on an error such as
// BadWindow.
TDisplayPtr Open(const std::string& name)
{
    XSetErrorHandler(IgnoreError);
    return {XOpenDisplay(name.c_str()), XCloseDisplay};
}

// Text that does not start with a decimal number becomes 0, which is no window.
Window Id(const std::string& window)
{
    return static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
}

// The raw items of a property, or nothing when it is not set.
template <typename Item>
std::vector<Item> Property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    const Atom property = XInternAtom(display, name, False);
    // The length 4096 counts 32-bit units, so at most 16 KiB of a property is read.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        if (actualType == type) {
            // 32-bit items come as longs, whatever their size on the wire.
            if (format == 32) {
                // On 64-bit Linux a long has 8 bytes, so stepping through the data 4 bytes at a
                // time would split each value; count is in items, not bytes.
                const auto* longs = reinterpret_cast<const unsigned long*>(data);
                items.assign(longs, longs + count);
            } else {
                items.assign(data, data + count);
            }
        }
        XFree(data);
    }
    return items;
}

} // namespace

std::string WindowName(const std::string& displayName, const std::string& window)
{
    const TDisplayPtr display = Open(displayName);
    if (!display)
        return {};
    const auto bytes = Property<unsigned char>(display.get(), Id(window), "_NET_WM_NAME",
                                               XInternAtom(display.get(), "UTF8_STRING", False));
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> AtomNames(const std::string& displayName, const std::string& window,
                                   const std::string& property)
{
    std::vector<std::string> names;
    const TDisplayPtr display = Open(displayName);
    if (!display)
        return names;
    for (const unsigned long atom :
         Property<unsigned long>(display.get(), Id(window), property.c_str(), XA_ATOM)) {
        char* name = XGetAtomName(display.get(), static_cast<Atom>(atom));
        // An atom the server does not know yields null and is left out of the list.
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

QRect ClientArea(const std::string& displayName, const std::string& window)
{
    const TDisplayPtr display = Open(displayName);
    if (!display)
        return {};
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), Id(window), &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the client's own corner (0, 0) is translated to root coordinates instead.
    XTranslateCoordinates(display.get(), Id(window), DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

QRect FrameArea(const std::string& displayName, const std::string& window)
{
    const QRect client = ClientArea(displayName, window);
    const TDisplayPtr display = Open(displayName);
    if (!display)
        return client;
    const auto extents = Property<unsigned long>(display.get(), Id(window), "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Without a frame property the client area is the answer. With extents 4, 4, 30, 4, a client
    // of 800x600 at (100, 100) becomes 808x634 at (96, 70).
    if (extents.size() != 4)
        return client;
    // left, right, top, bottom
    return client.adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                           static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

QRect WorkArea(const std::string& displayName)
{
    const TDisplayPtr display = Open(displayName);
    if (!display)
        return {};
    const auto area =
        Property<unsigned long>(display.get(), DefaultRootWindow(display.get()), "_NET_WORKAREA", XA_CARDINAL);
    // The property holds x, y, width and height for each desktop in turn, so two desktops give
    // eight values and the first four are used.
    if (area.size() < 4)
        return {};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

bool WindowManagerRuns(const std::string& displayName)
{
    const TDisplayPtr display = Open(displayName);
    return display && !Property<unsigned long>(display.get(), DefaultRootWindow(display.get()),
                                               "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                           .empty();
}
