/*
 * Takes a snapshot of the X screen's resources, settles on one lit output and turns its modes into
 * TModeLine values. Read goes from resources to output to CRTC to modes and gives null at the
 * first that is missing. The snapshot keeps the resources and CRTC info because ScreenSizeWith and
 * Show need them later; the output info is freed when Read returns.
 */
#include "display/XPrimaryOutput.h"

#include <algorithm>

namespace {

struct TFreeOutput {
    void operator()(XRROutputInfo* output) const { XRRFreeOutputInfo(output); }
};
using TOutput = std::unique_ptr<XRROutputInfo, TFreeOutput>;

// An output can be connected and still have no CRTC, in which case it shows nothing and is passed
// over.
TOutput LitOutput(Display* display, XRRScreenResources* resources, RROutput id)
{
    TOutput output(XRRGetOutputInfo(display, resources, id));
    if (output && output->connection == RR_Connected && output->crtc != None)
        return output;
    return nullptr;
}

TOutput PrimaryOrFirstLitOutput(Display* display, Window root, XRRScreenResources* resources)
{
    // The primary may be unset or dark; either way the search goes on through the list in the
    // server's order.
    if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != None) {
        if (TOutput output = LitOutput(display, resources, primary))
            return output;
    }
    for (int i = 0; i < resources->noutput; ++i) {
        if (TOutput output = LitOutput(display, resources, resources->outputs[i]))
            return output;
    }
    return nullptr;
}

// The result points into `resources` and is valid only as long as they are.
const XRRModeInfo* FindMode(const XRRScreenResources* resources, RRMode id)
{
    const XRRModeInfo* begin = resources->modes;
    const XRRModeInfo* end = begin + resources->nmode;
    const XRRModeInfo* found = std::find_if(begin, end, [id](const XRRModeInfo& mode) { return mode.id == id; });
    return found == end ? nullptr : found;
}

TModeLine LineOf(const XRRModeInfo& mode)
{
    const TModeTiming timing{mode.dotClock, mode.hTotal, mode.vTotal, (mode.modeFlags & RR_Interlace) != 0,
                             (mode.modeFlags & RR_DoubleScan) != 0};
    return {mode.id, mode.width, mode.height, RefreshHz(timing)};
}

// Tested as bits because a Rotation can also carry reflection flags.
bool QuarterTurned(Rotation rotation)
{
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// Grows `size` just enough to reach the rectangle's far corner, never shrinking it. A 1920 x 1080
// mode turned by 90 degrees at (1280, 0) needs 1280 + 1080 = 2360 by 1920.
void Extend(TXScreenSize& size, int x, int y, unsigned width, unsigned height, Rotation rotation)
{
    if (QuarterTurned(rotation))
        std::swap(width, height);
    size.width = std::max(size.width, x + static_cast<int>(width));
    size.height = std::max(size.height, y + static_cast<int>(height));
}

} // namespace

std::unique_ptr<TXPrimaryOutput> TXPrimaryOutput::Read(Display* display, Window root)
{
    // The "Current" call returns what the server already knows, without a slow probe of the
    // outputs.
    TResources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return nullptr;
    const TOutput output = PrimaryOrFirstLitOutput(display, root, resources.get());
    if (!output)
        return nullptr;
    TCrtc crtc(XRRGetCrtcInfo(display, resources.get(), output->crtc));
    if (!crtc || crtc->mode == None)
        return nullptr;
    const RRCrtc crtcId = output->crtc;
    std::unique_ptr<TXPrimaryOutput> state(
        new TXPrimaryOutput(display, std::move(resources), crtcId, std::move(crtc)));
    if (!state->ReadModes(output->modes, output->nmode))
        return nullptr;
    return state;
}

TXPrimaryOutput::TXPrimaryOutput(Display* display, TResources resources, RRCrtc crtcId, TCrtc crtc)
    : display_(display), resources_(std::move(resources)), crtcId_(crtcId), crtc_(std::move(crtc))
{
}

bool TXPrimaryOutput::ReadModes(RRMode* modes, int count)
{
    for (int i = 0; i < count; ++i) {
        // An id the resources do not describe is skipped, so modes_ may be shorter than `count`.
        if (const XRRModeInfo* mode = FindMode(resources_.get(), modes[i]))
            modes_.push_back(LineOf(*mode));
    }
    const XRRModeInfo* current = FindMode(resources_.get(), crtc_->mode);
    if (!current)
        return false;
    current_ = LineOf(*current);
    return true;
}

TXScreenSize TXPrimaryOutput::ScreenSizeWith(const TModeLine& mode) const
{
    TXScreenSize size;
    Extend(size, crtc_->x, crtc_->y, mode.width, mode.height, crtc_->rotation);
    for (int i = 0; i < resources_->ncrtc; ++i) {
        if (resources_->crtcs[i] == crtcId_)
            continue;
        TCrtc other(XRRGetCrtcInfo(display_, resources_.get(), resources_->crtcs[i]));
        // A CRTC's reported width and height already include its rotation, unlike a mode's, so
        // they must not be swapped again.
        if (other && other->mode != None)
            Extend(size, other->x, other->y, other->width, other->height, RR_Rotate_0);
    }
    return size;
}

// Leaves current_ and crtc_ as they were read; a new Read is needed to see the change.
bool TXPrimaryOutput::Show(const TModeLine& mode)
{
    return XRRSetCrtcConfig(display_, resources_.get(), crtcId_, CurrentTime, crtc_->x, crtc_->y, mode.id,
                            crtc_->rotation, crtc_->outputs, crtc_->noutput) == RRSetConfigSuccess;
}
