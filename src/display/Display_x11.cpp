/*
 * Reads and switches the primary output's mode through RandR on a connection of its own. Each
 * query or change reads the output afresh under an error trap, so nothing about modes is cached
 * between calls. A change picks a target mode, then resizes the screen around the switch of the
 * CRTC. Opening fails with null when there is no server or its RandR is too old.
 */
#include <algorithm>
#include <cmath>

#include "display/X11Display.h"
#include "display/XErrorTrap.h"
#include "display/XPrimaryOutput.h"

namespace {

constexpr int RandrMajor = 1;
constexpr int RandrMinor = 2;
// Used for the screen's physical size when the server reports none.
constexpr double MillimetresPerPixelAt96Dpi = 25.4 / 96;

// RandR 1.2 brought the outputs and CRTCs used here. Version 1.1 fails the test; 1.2 and 2.0 pass.
bool HasRandr12(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
           (major > RandrMajor || (major == RandrMajor && minor >= RandrMinor));
}

// Owns the connection handed to it and closes it at the end, hence no copies: a second owner would
// close it twice.
class TX11Display final : public TDisplay {
public:
    explicit TX11Display(Display* display)
        : display_(display), root_(DefaultRootWindow(display)), screen_(DefaultScreen(display))
    {
    }
    ~TX11Display() override { XCloseDisplay(display_); }
    TX11Display(const TX11Display&) = delete;
    TX11Display& operator=(const TX11Display&) = delete;

    bool QueryMode(int modeNumber, TDevMode& mode) override;
    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override;
    TScreenCaps CurrentCaps() override;
    // Zero when the primary output cannot be read.
    std::uint32_t ScreenWidth() override { return CurrentCaps().width; }

private:
    bool Switch(TXPrimaryOutput& output, const TModeLine& mode);
    TXScreenSize RootSize() const;
    void Resize(const TXScreenSize& size);

    Display* display_;
    Window root_;
    int screen_;
};

bool TX11Display::QueryMode(int modeNumber, TDevMode& mode)
{
    // Declared before the output, so it is destroyed after it and still covers the output's own
    // clean-up.
    TXErrorTrap trap(display_);
    const auto output = TXPrimaryOutput::Read(display_, root_);
    if (!output)
        return false;
    TModeLine line;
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
    const auto output = TXPrimaryOutput::Read(display_, root_);
    if (!output)
        return ChangeResults::Failed;
    const auto target = PickMode(output->Modes(), output->Current(), mode);
    if (!target)
        return ChangeResults::BadMode;
    // The mode is already showing, so the server is neither grabbed nor resized.
    if (target->id == output->Current().id)
        return ChangeResults::Successful;
    const bool switched = Switch(*output, *target);
    // Errors of X requests arrive later than the calls that caused them. Switch ends with a sync,
    // so they are in by the time the trap is asked.
    return switched && !trap.Caught() ? ChangeResults::Successful : ChangeResults::Failed;
}

TScreenCaps TX11Display::CurrentCaps()
{
    TXErrorTrap trap(display_);
    const auto output = TXPrimaryOutput::Read(display_, root_);
    if (!output)
        return {};
    const TModeLine& current = output->Current();
    return {current.width, current.height, current.refresh};
}

// Like the xrandr tool: the screen grows before the CRTC takes a larger
// mode and shrinks after it took a smaller one, all under one server grab
// so no other client sees the state in between.
bool TX11Display::Switch(TXPrimaryOutput& output, const TModeLine& mode)
{
    const TXScreenSize target = output.ScreenSizeWith(mode);
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    XRRGetScreenSizeRange(display_, root_, &minWidth, &minHeight, &maxWidth, &maxHeight);
    // Refused before the grab, while nothing has changed yet. A size below the minimum is no
    // failure; it is raised to it.
    if (target.width > maxWidth || target.height > maxHeight)
        return false;
    const TXScreenSize wanted{std::max(target.width, minWidth), std::max(target.height, minHeight)};

    const TXScreenSize before = RootSize();
    // The larger of old and new on each axis, so both modes fit during the switch. From 1280x1024
    // to 1366x768 the screen first grows to 1366x1024, then shrinks to 1366x768.
    const TXScreenSize grown{std::max(before.width, wanted.width), std::max(before.height, wanted.height)};
    XGrabServer(display_);
    if (grown != before)
        Resize(grown);
    const bool shown = output.Show(mode);
    // When the mode was not taken, the growth is undone.
    const TXScreenSize after = shown ? wanted : before;
    if (after != grown)
        Resize(after);
    // No path returns between the grab and here; other clients stay frozen until this request
    // arrives, and the sync sends it.
    XUngrabServer(display_);
    XSync(display_, False);
    return shown;
}

TXScreenSize TX11Display::RootSize() const
{
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // Asks the server, since DisplayWidth only gives the size Xlib has cached.
    XGetGeometry(display_, root_, &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Keeps the screen's pixel density, as xrandr does.
void TX11Display::Resize(const TXScreenSize& size)
{
    // Both values come from the same cached record, so their ratio holds even after a resize. With
    // 1920 pixels on 508 mm, a width of 1280 becomes 339 mm.
    const int pixels = DisplayWidth(display_, screen_);
    const int millimetres = DisplayWidthMM(display_, screen_);
    const double perPixel =
        pixels > 0 && millimetres > 0 ? static_cast<double>(millimetres) / pixels : MillimetresPerPixelAt96Dpi;
    XRRSetScreenSize(display_, root_, size.width, size.height,
                     static_cast<int>(std::lround(size.width * perPixel)),
                     static_cast<int>(std::lround(size.height * perPixel)));
}

} // namespace

std::unique_ptr<TDisplay> OpenX11Display()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    if (!HasRandr12(display)) {
        // No object owns the connection yet, so it is closed by hand.
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<TX11Display>(display);
}
