/*
 * Drives the primary display through the Win32 display settings calls. Queries copy the system's
 * record into TDevMode and changes build a fresh record from one; the field bits have the same
 * values on both sides, so they pass unconverted. The object keeps no state, so each call asks
 * Windows again.
 */
#include <windows.h>

#include "display/Win32Display.h"

namespace {

DEVMODEA EmptyDevMode()
{
    DEVMODEA devMode{};
    // Windows tells the structure's version by its size, so it must be set before any call.
    devMode.dmSize = sizeof devMode;
    return devMode;
}

std::int32_t ChangeResult(LONG result)
{
    switch (result) {
    case DISP_CHANGE_SUCCESSFUL:
        return ChangeResults::Successful;
    case DISP_CHANGE_BADMODE:
        return ChangeResults::BadMode;
    // Every other code lands here, including the one that asks for a restart.
    default:
        return ChangeResults::Failed;
    }
}

class TWin32Display final : public TDisplay {
public:
    bool QueryMode(int modeNumber, TDevMode& mode) override
    {
        const DWORD number =
            modeNumber == ModeNumbers::Current ? ENUM_CURRENT_SETTINGS : static_cast<DWORD>(modeNumber);
        DEVMODEA devMode = EmptyDevMode();
        // On failure the caller's mode is left untouched.
        if (!EnumDisplaySettingsA(nullptr, number, &devMode))
            return false;
        mode = {devMode.dmFields, devMode.dmPelsWidth, devMode.dmPelsHeight, devMode.dmDisplayFrequency};
        return true;
    }

    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override
    {
        DEVMODEA devMode = EmptyDevMode();
        // Our record carries only these fields; naming any other would hand
        // Windows a zero for it.
        devMode.dmFields = mode.fields & DevModeFields::SizeAndFrequency;
        devMode.dmPelsWidth = mode.width;
        devMode.dmPelsHeight = mode.height;
        devMode.dmDisplayFrequency = mode.frequency;
        // Zero changes the mode for now without storing it in the registry.
        const DWORD change = flags == ChangeFlags::Lasting ? CDS_UPDATEREGISTRY : 0;
        return ChangeResult(ChangeDisplaySettingsA(&devMode, change));
    }

    TScreenCaps CurrentCaps() override
    {
        HDC screen = GetDC(nullptr);
        if (!screen)
            return {};
        const TScreenCaps caps{static_cast<std::uint32_t>(GetDeviceCaps(screen, HORZRES)),
                               static_cast<std::uint32_t>(GetDeviceCaps(screen, VERTRES)),
                               static_cast<std::uint32_t>(GetDeviceCaps(screen, VREFRESH))};
        // A screen context taken with GetDC must be given back, so the values are copied out
        // first.
        ReleaseDC(nullptr, screen);
        return caps;
    }

    std::uint32_t ScreenWidth() override { return static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)); }
};

} // namespace

std::unique_ptr<TDisplay> OpenWin32Display()
{
    return std::make_unique<TWin32Display>();
}
