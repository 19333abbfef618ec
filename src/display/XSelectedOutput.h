#pragma once

#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "display/ModeLine.h"
#include "display/XLayout.h"

// What one output shows and can show, as read at one moment: the output
// of a given name when it is connected and lit, else the primary output
// (or else the first connected, lit one).
class TXSelectedOutput {
public:
    // Null when no connected output is lit.
    static std::unique_ptr<TXSelectedOutput> Read(Display* display, Window root, const std::string& name);

    const std::vector<TModeLine>& Modes() const { return modes_; }
    const TModeLine& Current() const { return current_; }
    RRCrtc Crtc() const { return crtcId_; }
    XRRScreenResources* Resources() const { return resources_.get(); }

private:
    struct TFreeCrtc {
        void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
    };
    using TCrtc = std::unique_ptr<XRRCrtcInfo, TFreeCrtc>;

    TXSelectedOutput(TXResources resources, RRCrtc crtcId, TCrtc crtc);
    bool ReadModes(RRMode* modes, int count);

    TXResources resources_;
    RRCrtc crtcId_;
    TCrtc crtc_;
    std::vector<TModeLine> modes_;
    TModeLine current_;
};
