/*
 * Picks one connected, lit RandR output and takes a snapshot of the modes it offers and the one it
 * shows. Read goes from the screen's resources to an output, from there to the CRTC that drives
 * it, and ends in ReadModes, which turns mode ids into TModeLine values. Outputs and CRTCs name
 * modes by id only, so the ids are looked up in the mode table of the same resources, which the
 * object keeps. Replies from Xlib sit in unique_ptrs, so an early return frees them.
 */
#include "display/XSelectedOutput.h"

#include <algorithm>

namespace {

struct TFreeOutput {
    void operator()(XRROutputInfo* output) const { XRRFreeOutputInfo(output); }
};
using TOutput = std::unique_ptr<XRROutputInfo, TFreeOutput>;

TOutput LitOutput(Display* display, XRRScreenResources* resources, RROutput id)
{
    TOutput output(XRRGetOutputInfo(display, resources, id));
    // A connected output may still be dark; without a CRTC it has no current mode to read.
    if (output && output->connection == RR_Connected && output->crtc != None)
        return output;
    return nullptr;
}

TOutput NamedLitOutput(Display* display, XRRScreenResources* resources, const std::string& name)
{
    for (int i = 0; i < resources->noutput; ++i) {
        TOutput output = LitOutput(display, resources, resources->outputs[i]);
        // Built with nameLen and compared whole, so "HDMI-1" does not match "HDMI-10".
        if (output && name == std::string(output->name, static_cast<std::size_t>(output->nameLen)))
            return output;
    }
    return nullptr;
}

TOutput PrimaryOrFirstLitOutput(Display* display, Window root, XRRScreenResources* resources)
{
    if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != None) {
        // The primary output may be unplugged or switched off; the scan below then decides.
        if (TOutput output = LitOutput(display, resources, primary))
            return output;
    }
    for (int i = 0; i < resources->noutput; ++i) {
        if (TOutput output = LitOutput(display, resources, resources->outputs[i]))
            return output;
    }
    return nullptr;
}

TOutput ChosenOutput(Display* display, Window root, XRRScreenResources* resources, const std::string& name)
{
    if (!name.empty()) {
        if (TOutput output = NamedLitOutput(display, resources, name))
            return output;
    }
    return PrimaryOrFirstLitOutput(display, root, resources);
}

const XRRModeInfo* FindMode(const XRRScreenResources* resources, RRMode id)
{
    const XRRModeInfo* begin = resources->modes;
    const XRRModeInfo* end = begin + resources->nmode;
    const XRRModeInfo* found = std::find_if(begin, end, [id](const XRRModeInfo& mode) { return mode.id == id; });
    // The result points into `resources` and is valid only as long as they are.
    return found == end ? nullptr : found;
}

TModeLine LineOf(const XRRModeInfo& mode)
{
    const TModeTiming timing{mode.dotClock, mode.hTotal, mode.vTotal, (mode.modeFlags & RR_Interlace) != 0,
                             (mode.modeFlags & RR_DoubleScan) != 0};
    return {mode.id, mode.width, mode.height, RefreshHz(timing)};
}

} // namespace

std::unique_ptr<TXSelectedOutput> TXSelectedOutput::Read(Display* display, Window root, const std::string& name)
{
    TXResources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return nullptr;
    const TOutput output = ChosenOutput(display, root, resources.get(), name);
    if (!output)
        return nullptr;
    TCrtc crtc(XRRGetCrtcInfo(display, resources.get(), output->crtc));
    // The CRTC is asked for in a second request and may have gone dark since the first.
    if (!crtc || crtc->mode == None)
        return nullptr;
    // XRRCrtcInfo does not carry its own id, so it is taken from the output.
    const RRCrtc crtcId = output->crtc;
    std::unique_ptr<TXSelectedOutput> state(new TXSelectedOutput(std::move(resources), crtcId, std::move(crtc)));
    if (!state->ReadModes(output->modes, output->nmode))
        return nullptr;
    return state;
}

TXSelectedOutput::TXSelectedOutput(TXResources resources, RRCrtc crtcId, TCrtc crtc)
    : resources_(std::move(resources)), crtcId_(crtcId), crtc_(std::move(crtc))
{
}

bool TXSelectedOutput::ReadModes(RRMode* modes, int count)
{
    for (int i = 0; i < count; ++i) {
        // An id missing from the table is skipped, so the list can be shorter than the output's
        // own; a missing current mode fails the whole read.
        if (const XRRModeInfo* mode = FindMode(resources_.get(), modes[i]))
            modes_.push_back(LineOf(*mode));
    }
    const XRRModeInfo* current = FindMode(resources_.get(), crtc_->mode);
    if (!current)
        return false;
    current_ = LineOf(*current);
    return true;
}
