#include "display/ScreenModeSwitcher.h"

namespace {

constexpr std::uint32_t StartWidth = 1024;
constexpr std::uint32_t StartHeight = 768;

std::int32_t ApplyWholeMode(TDisplay& display, TDevMode& record, const TScreenCaps& mode)
{
    record.fields = DevModeFields::SizeAndFrequency;
    record.width = mode.width;
    record.height = mode.height;
    record.frequency = mode.refresh;
    return display.ApplyMode(record, ChangeFlags::Temporary);
}

} // namespace

void RestoreFound(TDisplay& display, TDevMode& record, const TScreenCaps& mode, const std::string& layout)
{
    // The layout holds the mode too, each on its own screen: a screen
    // unplugged since is left out, and the found mode is never put on
    // another screen in its place.
    if (!layout.empty()) {
        display.RestoreLayout(layout);
        return;
    }
    if (!display.QueryMode(ModeNumbers::First, record))
        return;
    ApplyWholeMode(display, record, mode);
}

TScreenModeSwitcher::TScreenModeSwitcher(TDisplay& display, TRestoreGuard& guard)
    : display_(display), guard_(guard)
{
}

void TScreenModeSwitcher::SetScreen(const std::string& name)
{
    display_.SelectScreen(name);
}

void TScreenModeSwitcher::SwitchAtStart()
{
    startSwitchTookPlace_ = false;
    if (display_.ScreenWidth() == StartWidth) {
        switchedAtStart_ = false;
        return;
    }
    switchedAtStart_ = true;
    if (!display_.QueryMode(ModeNumbers::First, startRecord_))
        return;
    saved_ = display_.CurrentCaps();
    savedLayout_ = display_.SaveLayout();
    // Armed first: a kill right after the switch must still find a guard.
    guard_.Arm(saved_, savedLayout_);
    const auto result = ApplyWholeMode(display_, startRecord_, {StartWidth, StartHeight, saved_.refresh});
    startSwitchTookPlace_ = result == ChangeResults::Successful;
    // A refused switch left the screen as it was: nothing to guard.
    if (!startSwitchTookPlace_)
        guard_.Disarm();
}

void TScreenModeSwitcher::RestoreAtExit()
{
    // Without a saved mode there is nothing sensible to go back to.
    if (!switchedAtStart_ || !HasSavedMode())
        return;
    RestoreFound(display_, startRecord_, saved_, savedLayout_);
    guard_.Disarm();
}

bool TScreenModeSwitcher::SetResolution(std::uint16_t width, std::uint16_t height)
{
    TDevMode record;
    if (!display_.QueryMode(ModeNumbers::First, record))
        return false;
    // The mask leaves the frequency out, so the rate in the record is not part of the request.
    record.fields = DevModeFields::Size;
    record.width = width;
    record.height = height;
    return display_.ApplyMode(record, ChangeFlags::Temporary) == ChangeResults::Successful;
}

void TScreenModeSwitcher::SetRefreshRate(std::uint32_t rate)
{
    TDevMode record;
    if (!display_.QueryMode(ModeNumbers::Current, record))
        return;
    // Only the rate is replaced; the rest stays as the query of the current mode left it.
    record.frequency = rate;
    display_.ApplyMode(record, ChangeFlags::Lasting);
}

bool TScreenModeSwitcher::HasSavedMode() const
{
    return saved_.width != 0 && saved_.height != 0;
}
