/*
 * Reads the lit CRTCs of an X screen through RandR, turns that layout into text and back, and
 * applies a layout again. ApplyLayout first reads what is lit now, works out the screen size
 * needed, and then goes in a fixed order: grow the screen, set the CRTCs that differ, shrink it to
 * its final size. PlaceOf supplies the rectangles for the size calculation, taking mode sizes from
 * the screen resources passed in.
 */
#include "display/XLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Used for the screen's physical size when the server reports none.
constexpr double MillimetresPerPixelAt96Dpi = 25.4 / 96;
constexpr char CrtcSeparator = ';';
constexpr char FieldSeparator = ',';

struct TFreeCrtc {
    void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
};
using TCrtc = std::unique_ptr<XRRCrtcInfo, TFreeCrtc>;

bool QuarterTurned(Rotation rotation)
{
    // Rotation is a bit mask that may carry reflection bits too, so the bits are tested instead of
    // comparing the whole value.
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

void Extend(TXScreenSize& size, const TScreenPlace& place)
{
    // The screen starts at 0,0, so it must reach the farthest right and bottom edges: a 1280 x
    // 1024 place at 1920,0 needs at least 3200 x 1024.
    size.width = std::max(size.width, place.x + static_cast<int>(place.width));
    size.height = std::max(size.height, place.y + static_cast<int>(place.height));
}

bool Covers(const TXScreenSize& outer, const TXScreenSize& inner)
{
    // Both sides must fit; of 1920 x 1200 and 2560 x 1080 neither covers the other.
    return outer.width >= inner.width && outer.height >= inner.height;
}

bool SamePlace(const TXCrtcPlace& a, const TXCrtcPlace& b)
{
    return a.crtc == b.crtc && a.mode == b.mode && a.x == b.x && a.y == b.y && a.rotation == b.rotation &&
           a.outputs == b.outputs;
}

const TXCrtcPlace* Find(const TXLayout& layout, RRCrtc crtc)
{
    const auto found = std::find_if(layout.crtcs.begin(), layout.crtcs.end(),
                                    [crtc](const TXCrtcPlace& place) { return place.crtc == crtc; });
    // The pointer leads into the layout passed in and holds only as long as that layout's list is
    // unchanged.
    return found == layout.crtcs.end() ? nullptr : &*found;
}

TXScreenSize RootSize(Display* display, Window root)
{
    Window parent = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // Asks the server for the present size; DisplayWidth would give the value Xlib keeps on its
    // side, which can lag behind a resize.
    XGetGeometry(display, root, &parent, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Keeps the screen's pixel density, as xrandr does.
void Resize(Display* display, Window root, const TXScreenSize& size)
{
    // Only the ratio of these two is used, so they may be older than the root's present size. With
    // 508 mm for 1920 pixels, a width of 1024 becomes 271 mm.
    const int screen = DefaultScreen(display);
    const int pixels = DisplayWidth(display, screen);
    const int millimetres = DisplayWidthMM(display, screen);
    const double perPixel =
        pixels > 0 && millimetres > 0 ? static_cast<double>(millimetres) / pixels : MillimetresPerPixelAt96Dpi;
    XRRSetScreenSize(display, root, size.width, size.height, static_cast<int>(std::lround(size.width * perPixel)),
                     static_cast<int>(std::lround(size.height * perPixel)));
}

// The screen the layout needs, within what the server allows; nullopt when
// it needs more, or names a mode the server does not have.
std::optional<TXScreenSize> NeededSize(Display* display, Window root, const XRRScreenResources* resources,
                                       const TXLayout& layout, const TXLayout& now)
{
    TXScreenSize needed;
    for (const TXCrtcPlace& crtc : layout.crtcs) {
        const auto place = PlaceOf(resources, crtc);
        if (!place)
            return std::nullopt;
        Extend(needed, *place);
    }
    // CRTCs lit now but not named in the layout are left running by ApplyLayout, so the screen
    // must hold them as well. One whose mode is not in the resources is passed over here, while in
    // the layout itself that refuses everything.
    for (const TXCrtcPlace& crtc : now.crtcs) {
        if (Find(layout, crtc.crtc))
            continue;
        if (const auto place = PlaceOf(resources, crtc))
            Extend(needed, *place);
    }
    // The layout's own screen size wins when it is large enough, so a desktop larger than its
    // monitors comes back at that size.
    if (Covers(layout.screen, needed))
        needed = layout.screen;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight);
    // Too large is refused, since the CRTCs would not fit, but too small is simply raised to the
    // server's minimum.
    if (needed.width > maxWidth || needed.height > maxHeight)
        return std::nullopt;
    return TXScreenSize{std::max(needed.width, minWidth), std::max(needed.height, minHeight)};
}

} // namespace

TXLayout ReadLayout(Display* display, Window root, XRRScreenResources* resources)
{
    TXLayout layout;
    layout.screen = RootSize(display, root);
    for (int i = 0; i < resources->ncrtc; ++i) {
        const TCrtc crtc(XRRGetCrtcInfo(display, resources, resources->crtcs[i]));
        // A CRTC without a mode is off and left out, so a CRTC missing from the layout means it
        // was not lit.
        if (!crtc || crtc->mode == None)
            continue;
        // The outputs are copied because the CRTC info is freed at the end of each pass.
        layout.crtcs.push_back({resources->crtcs[i], crtc->mode, crtc->x, crtc->y, crtc->rotation,
                                std::vector<RROutput>(crtc->outputs, crtc->outputs + crtc->noutput)});
    }
    return layout;
}

std::optional<TScreenPlace> PlaceOf(const XRRScreenResources* resources, const TXCrtcPlace& crtc)
{
    const XRRModeInfo* begin = resources->modes;
    const XRRModeInfo* end = begin + resources->nmode;
    const XRRModeInfo* mode =
        std::find_if(begin, end, [&crtc](const XRRModeInfo& info) { return info.id == crtc.mode; });
    if (mode == end)
        return std::nullopt;
    TScreenPlace place{crtc.x, crtc.y, mode->width, mode->height};
    // The mode's size is unrotated: 1920 x 1080 turned by 90 degrees covers 1080 x 1920.
    if (QuarterTurned(crtc.rotation))
        std::swap(place.width, place.height);
    return place;
}

// "WIDTH,HEIGHT;CRTC,MODE,X,Y,ROTATION,OUTPUT…;…", in decimal.
std::string LayoutText(const TXLayout& layout)
{
    // One unrotated CRTC 63 with mode 70 and output 66 gives "1920,1080;63,70,0,0,1,66".
    // ParseLayout reads the fields in this same order, so the two must change together.
    std::ostringstream text;
    text << layout.screen.width << FieldSeparator << layout.screen.height;
    for (const TXCrtcPlace& crtc : layout.crtcs) {
        text << CrtcSeparator << crtc.crtc << FieldSeparator << crtc.mode << FieldSeparator << crtc.x
             << FieldSeparator << crtc.y << FieldSeparator << crtc.rotation;
        for (const RROutput output : crtc.outputs)
            text << FieldSeparator << output;
    }
    return text.str();
}

std::optional<TXLayout> ParseLayout(const std::string& text)
{
    std::istringstream parts(text);
    TXLayout layout;
    char separator = 0;
    if (!(parts >> layout.screen.width >> separator >> layout.screen.height) || separator != FieldSeparator)
        return std::nullopt;
    while (parts >> separator) {
        if (separator != CrtcSeparator)
            return std::nullopt;
        TXCrtcPlace crtc;
        char s[4] = {};
        // Reading a number stops at the first character that cannot belong to it, which then lands
        // in s; the four separators are checked together afterwards.
        if (!(parts >> crtc.crtc >> s[0] >> crtc.mode >> s[1] >> crtc.x >> s[2] >> crtc.y >> s[3] >>
              crtc.rotation) ||
            std::any_of(std::begin(s), std::end(s), [](char c) { return c != FieldSeparator; }))
            return std::nullopt;
        // The output list has no count: it runs on while a comma follows, and a semicolon or the
        // end of the text closes it.
        while (parts.peek() == FieldSeparator) {
            parts.get();
            RROutput output = None;
            if (!(parts >> output))
                return std::nullopt;
            crtc.outputs.push_back(output);
        }
        // A CRTC with a mode needs at least one output, or the server would refuse to set it.
        if (crtc.outputs.empty())
            return std::nullopt;
        layout.crtcs.push_back(std::move(crtc));
    }
    // The loop also stops on a failed read, so only reaching the end counts as success. A screen
    // size with no CRTC after it is refused too.
    if (!parts.eof() || layout.crtcs.empty())
        return std::nullopt;
    return layout;
}

bool ApplyLayout(Display* display, Window root, XRRScreenResources* resources, const TXLayout& layout)
{
    const TXLayout now = ReadLayout(display, root, resources);
    const auto wanted = NeededSize(display, root, resources, layout, now);
    if (!wanted)
        return false;
    const TXScreenSize before = now.screen;
    // Large enough for both the old and the new layout, because RandR refuses a CRTC that reaches
    // outside the screen. From 1920 x 1200 to 2560 x 1080 the screen passes through 2560 x 1200.
    const TXScreenSize grown{std::max(before.width, wanted->width), std::max(before.height, wanted->height)};
    // The grab holds back other clients' requests until the screen and its CRTCs agree again; each
    // path below must reach the ungrab.
    XGrabServer(display);
    if (grown != before)
        Resize(display, root, grown);
    bool all = true;
    bool any = false;
    for (const TXCrtcPlace& crtc : layout.crtcs) {
        // CRTCs already as wanted are not set again and count as taken, so a layout that matches
        // throughout still returns true.
        if (const TXCrtcPlace* current = Find(now, crtc.crtc); current && SamePlace(*current, crtc))
            continue;
        // XRRSetCrtcConfig takes a pointer to non-const outputs, hence the copy.
        std::vector<RROutput> outputs = crtc.outputs;
        const bool set =
            XRRSetCrtcConfig(display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode, crtc.rotation,
                             outputs.data(), static_cast<int>(outputs.size())) == RRSetConfigSuccess;
        all = all && set;
        any = any || set;
    }
    // A layout taken in part keeps the grown screen, which holds every CRTC.
    const TXScreenSize after = all ? *wanted : any ? grown : before;
    // When no CRTC was taken and one was refused, this goes back to the size found at the start.
    if (after != grown)
        Resize(display, root, after);
    XUngrabServer(display);
    // Sends the ungrab and waits until the server has handled every request, so that X errors from
    // them arrive before the return.
    XSync(display, False);
    return all;
}
