#pragma once

#include <memory>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "display/ModeLine.h"

struct TXScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const TXScreenSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const TXScreenSize& other) const { return !(*this == other); }
};

// What the primary output (or else the first connected, lit one) shows and
// can show, as read at one moment.
class TXPrimaryOutput {
public:
    // Null when no connected output is lit.
    static std::unique_ptr<TXPrimaryOutput> Read(Display* display, Window root);

    const std::vector<TModeLine>& Modes() const { return modes_; }
    const TModeLine& Current() const { return current_; }

    // The screen that holds every lit CRTC once this output shows `mode`.
    TXScreenSize ScreenSizeWith(const TModeLine& mode) const;
    // Puts `mode` on the output's CRTC, keeping its place, rotation and outputs.
    bool Show(const TModeLine& mode);

private:
    struct TFreeResources {
        void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
    };
    struct TFreeCrtc {
        void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
    };
    using TResources = std::unique_ptr<XRRScreenResources, TFreeResources>;
    using TCrtc = std::unique_ptr<XRRCrtcInfo, TFreeCrtc>;

    TXPrimaryOutput(Display* display, TResources resources, RRCrtc crtcId, TCrtc crtc);
    bool ReadModes(RRMode* modes, int count);

    Display* display_;
    TResources resources_;
    RRCrtc crtcId_;
    TCrtc crtc_;
    std::vector<TModeLine> modes_;
    TModeLine current_;
};
