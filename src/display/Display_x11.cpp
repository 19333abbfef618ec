/*
 * Reads and changes screen modes over the X connection through RandR 1.2 or later. Calls that talk
 * to the server set an error trap and read the state afresh, so nothing but the connection, root
 * window and screen name is kept between them. A mode change alters one CRTC in the full layout,
 * moves the others to suit and sends the whole through ApplyLayout, which also serves to restore a
 * saved layout.
 */
#include <algorithm>

#include "display/X11Display.h"
#include "display/XErrorTrap.h"
#include "display/XLayout.h"
#include "display/XSelectedOutput.h"

namespace {

constexpr int RandrMajor = 1;
constexpr int RandrMinor = 2;

// The major number decides first: 1.2 and 1.6 pass, 1.1 does not, and 2.0 would pass although its
// minor number is below 2. Outputs and CRTCs, on which the rest relies, came with 1.2.
bool HasRandr12(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
           (major > RandrMajor || (major == RandrMajor && minor >= RandrMinor));
}

// Owns the connection and closes it when destroyed; a copy would close it a second time, so
// copying is ruled out.
class TX11Display final : public TDisplay {
public:
    explicit TX11Display(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}
    ~TX11Display() override { XCloseDisplay(display_); }
    TX11Display(const TX11Display&) = delete;
    TX11Display& operator=(const TX11Display&) = delete;

    // The name is not checked here; ReadOutput looks it up each time it is called.
    void SelectScreen(const std::string& name) override { screenName_ = name; }
    bool QueryMode(int modeNumber, TDevMode& mode) override;
    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override;
    TScreenCaps CurrentCaps() override;
    std::uint32_t ScreenWidth() override { return CurrentCaps().width; }
    std::string SaveLayout() override;
    bool RestoreLayout(const std::string& layout) override;

private:
    std::unique_ptr<TXSelectedOutput> ReadOutput() const
    {
        return TXSelectedOutput::Read(display_, root_, screenName_);
    }
    bool Switch(const TXSelectedOutput& output, const TModeLine& mode);

    Display* display_;
    Window root_;
    std::string screenName_;
};

bool TX11Display::QueryMode(int modeNumber, TDevMode& mode)
{
    // Xlib's default handler ends the program on an X error, so the trap comes before the first
    // request. Declared first, it is also destroyed last, after the output.
    TXErrorTrap trap(display_);
    const auto output = ReadOutput();
    if (!output)
        return false;
    TModeLine line;
    // Only the current mode and the first one can be asked for. Any other number gives false, so a
    // caller counting through the modes stops after the first.
    if (modeNumber == ModeNumbers::Current)
        line = output->Current();
    else if (modeNumber == ModeNumbers::First && !output->Modes().empty())
        line = output->Modes().front();
    else
        return false;
    mode = {DevModeFields::SizeAndFrequency, line.width, line.height, line.refresh};
    return true;
}

// X keeps no lasting mode store, so both kinds of change are the same here.
std::int32_t TX11Display::ApplyMode(const TDevMode& mode, std::uint32_t /*flags*/)
{
    TXErrorTrap trap(display_);
    const auto output = ReadOutput();
    if (!output)
        return ChangeResults::Failed;
    const auto target = PickMode(output->Modes(), output->Current(), mode);
    if (!target)
        return ChangeResults::BadMode;
    // The mode is already showing, so no request is sent and no other monitor is moved.
    if (target->id == output->Current().id)
        return ChangeResults::Successful;
    const bool switched = Switch(*output, *target);
    // An X error can turn up apart from a call's own return value, so both must be good, and the
    // trap is asked only after the switch.
    return switched && !trap.Caught() ? ChangeResults::Successful : ChangeResults::Failed;
}

TScreenCaps TX11Display::CurrentCaps()
{
    TXErrorTrap trap(display_);
    const auto output = ReadOutput();
    if (!output)
        return {};
    const TModeLine& current = output->Current();
    return {current.width, current.height, current.refresh};
}

std::string TX11Display::SaveLayout()
{
    TXErrorTrap trap(display_);
    // The "Current" call returns what the server already knows, without probing the outputs again,
    // which can be slow.
    const TXResources resources(XRRGetScreenResourcesCurrent(display_, root_));
    if (!resources)
        return {};
    const TXLayout layout = ReadLayout(display_, root_, resources.get());
    // Empty text stands for "nothing saved", also when an error was caught on the way, so a partly
    // read layout is not handed out.
    return layout.crtcs.empty() || trap.Caught() ? std::string() : LayoutText(layout);
}

bool TX11Display::RestoreLayout(const std::string& text)
{
    const auto layout = ParseLayout(text);
    if (!layout)
        return false;
    TXErrorTrap trap(display_);
    const TXResources resources(XRRGetScreenResourcesCurrent(display_, root_));
    if (!resources)
        return false;
    const bool restored = ApplyLayout(display_, root_, resources.get(), *layout);
    return restored && !trap.Caught();
}

// The output's CRTC takes the mode where it is; the others keep their modes
// and follow its new edges, and the screen fits them all.
bool TX11Display::Switch(const TXSelectedOutput& output, const TModeLine& mode)
{
    // Taken from the output, which must outlive its use here; it is not freed in this method.
    XRRScreenResources* resources = output.Resources();
    TXLayout layout = ReadLayout(display_, root_, resources);
    const auto changed = std::find_if(layout.crtcs.begin(), layout.crtcs.end(),
                                      [&output](const TXCrtcPlace& crtc) { return crtc.crtc == output.Crtc(); });
    if (changed == layout.crtcs.end())
        return false;
    std::vector<TScreenPlace> places;
    // The places run parallel to layout.crtcs, index by index. If one cannot be worked out, the
    // switch is given up before anything is sent.
    for (const TXCrtcPlace& crtc : layout.crtcs) {
        const auto place = PlaceOf(resources, crtc);
        if (!place)
            return false;
        places.push_back(*place);
    }
    // Set only after the old places were measured: FollowResize needs the old size from the list
    // and the new one from the second PlaceOf call.
    changed->mode = mode.id;
    const auto index = static_cast<std::size_t>(changed - layout.crtcs.begin());
    const auto turned = PlaceOf(resources, *changed);
    if (!turned)
        return false;
    places = FollowResize(places, index, turned->width, turned->height);
    for (std::size_t i = 0; i < places.size(); ++i) {
        layout.crtcs[i].x = places[i].x;
        layout.crtcs[i].y = places[i].y;
    }
    // The screen size that was read belongs to the old arrangement, so it is cleared and not
    // passed on with the new places.
    layout.screen = {};
    return ApplyLayout(display_, root_, resources, layout);
}

} // namespace

std::unique_ptr<TDisplay> OpenX11Display()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    // No TX11Display owns the connection yet, so it has to be closed here.
    if (!HasRandr12(display)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<TX11Display>(display);
}
