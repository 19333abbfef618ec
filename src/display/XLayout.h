#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "display/ScreenPlaces.h"

struct TXScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const TXScreenSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const TXScreenSize& other) const { return !(*this == other); }
};

struct TXFreeResources {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
using TXResources = std::unique_ptr<XRRScreenResources, TXFreeResources>;

// One lit CRTC: the mode it shows, where, turned how, on which outputs.
struct TXCrtcPlace {
    RRCrtc crtc = None;
    RRMode mode = None;
    int x = 0;
    int y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
};

// The whole desktop: the screen's size and every lit CRTC. A size of zero
// stands for "just large enough for the CRTCs".
struct TXLayout {
    TXScreenSize screen;
    std::vector<TXCrtcPlace> crtcs;
};

TXLayout ReadLayout(Display* display, Window root, XRRScreenResources* resources);

// The area `crtc` covers; empty when its mode is not among `resources`.
std::optional<TScreenPlace> PlaceOf(const XRRScreenResources* resources, const TXCrtcPlace& crtc);

// The layout as one word of text, and back; nullopt for text that is not one.
std::string LayoutText(const TXLayout& layout);
std::optional<TXLayout> ParseLayout(const std::string& text);

// Like the xrandr tool: the screen grows to hold the CRTCs before and after,
// the layout's CRTCs are set, and the screen takes its size, all under one
// server grab so no other client sees the state in between. Lit CRTCs the
// layout does not name stay as they are. True when every CRTC took its
// place; a layout refused whole leaves the screen as it was.
bool ApplyLayout(Display* display, Window root, XRRScreenResources* resources, const TXLayout& layout);
