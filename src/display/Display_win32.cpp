/*
 * Reads, changes and restores monitor modes through the Windows display settings calls. The device
 * name kept by SelectScreen steers the mode queries and changes, while saving and restoring a
 * layout cover the whole desktop. After a successful mode change the desktop is read again, the
 * other monitors' places are worked out from the list taken beforehand, and they are written only
 * if one has moved. Restoring parses the saved text and then takes the same path as that move:
 * store each monitor first, apply them all last.
 */
#include <windows.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/ScreenPlaces.h"
#include "display/Win32Display.h"

namespace {

constexpr DWORD PlaceFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_POSITION;
// Windows keeps other monitors' places in its registry only: they are
// written there without taking effect, then all applied at once.
constexpr DWORD StoreWithoutApplying = CDS_UPDATEREGISTRY | CDS_NORESET;
constexpr char MonitorSeparator = ';';
constexpr char FieldSeparator = ',';

// Windows reads dmSize to tell which form of the structure it was given, so it must be set before
// the structure is handed over, even when it is only to be filled in.
DEVMODEA EmptyDevMode()
{
    DEVMODEA devMode{};
    devMode.dmSize = sizeof devMode;
    return devMode;
}

// Results without a case of their own count as Failed, including DISP_CHANGE_RESTART, where the
// mode would come only after a reboot.
std::int32_t ChangeResult(LONG result)
{
    switch (result) {
    case DISP_CHANGE_SUCCESSFUL:
        return ChangeResults::Successful;
    case DISP_CHANGE_BADMODE:
        return ChangeResults::BadMode;
    default:
        return ChangeResults::Failed;
    }
}

// One monitor of the desktop: its device ("\\.\DISPLAY2"), mode and place.
struct TMonitor {
    std::string device;
    bool primary = false;
    std::uint32_t refresh = 0;
    TScreenPlace place;
};

// The list is in the order Windows enumerates the devices. CloseTheGaps pairs two such lists by
// index, so sorting or filtering one of them differently would mix up the monitors.
std::vector<TMonitor> DesktopMonitors()
{
    std::vector<TMonitor> monitors;
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i) {
        // A device outside the desktop has no place in it to save or move.
        if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0)
            continue;
        DEVMODEA mode = EmptyDevMode();
        if (!EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
            continue;
        monitors.push_back({device.DeviceName,
                            (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0,
                            mode.dmDisplayFrequency,
                            {mode.dmPosition.x, mode.dmPosition.y, mode.dmPelsWidth, mode.dmPelsHeight}});
    }
    return monitors;
}

// "DEVICE,WIDTH,HEIGHT,REFRESH,X,Y;…"
std::string LayoutText(const std::vector<TMonitor>& monitors)
{
    std::ostringstream text;
    for (const TMonitor& monitor : monitors) {
        if (&monitor != &monitors.front())
            text << MonitorSeparator;
        text << monitor.device << FieldSeparator << monitor.place.width << FieldSeparator << monitor.place.height
             << FieldSeparator << monitor.refresh << FieldSeparator << monitor.place.x << FieldSeparator
             << monitor.place.y;
    }
    return text.str();
}

// All or nothing: one bad entry refuses the whole text, so a layout is never half restored. Empty
// text gives no entries and is refused as well, which is also what LayoutText writes for an empty
// list.
std::optional<std::vector<TMonitor>> ParseLayout(const std::string& text)
{
    std::vector<TMonitor> monitors;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, MonitorSeparator);) {
        std::istringstream fields(entry);
        TMonitor monitor;
        char s[5] = {};
        // Reading the last number must run into the end of the entry, so "0x" in place of a final
        // "0", or a seventh field, leaves characters behind and is refused. The four characters
        // picked up between the numbers must be commas.
        if (!std::getline(fields, monitor.device, FieldSeparator) || monitor.device.empty() ||
            !(fields >> monitor.place.width >> s[0] >> monitor.place.height >> s[1] >> monitor.refresh >> s[2] >>
              monitor.place.x >> s[3] >> monitor.place.y) ||
            !fields.eof() || std::any_of(s, s + 4, [](char c) { return c != FieldSeparator; }))
            return std::nullopt;
        monitors.push_back(std::move(monitor));
    }
    if (monitors.empty())
        return std::nullopt;
    return monitors;
}

bool StorePlace(const TMonitor& monitor)
{
    DEVMODEA mode = EmptyDevMode();
    // Windows heeds only the members named in dmFields; a position filled in below but not named
    // here would be ignored.
    mode.dmFields = PlaceFields;
    mode.dmPelsWidth = monitor.place.width;
    mode.dmPelsHeight = monitor.place.height;
    mode.dmDisplayFrequency = monitor.refresh;
    mode.dmPosition.x = monitor.place.x;
    mode.dmPosition.y = monitor.place.y;
    return ChangeDisplaySettingsExA(monitor.device.c_str(), &mode, nullptr, StoreWithoutApplying, nullptr) ==
           DISP_CHANGE_SUCCESSFUL;
}

// Every monitor in its place, taking effect together; one gone since does
// not hold back the others.
bool ApplyPlaces(const std::vector<TMonitor>& monitors)
{
    bool all = true;
    // StorePlace stands before the && so that it still runs after an earlier monitor has failed;
    // the other way round, the first failure would skip the rest.
    for (const TMonitor& monitor : monitors)
        all = StorePlace(monitor) && all;
    // With neither device nor mode given, Windows applies what the registry now holds for the
    // whole desktop. This runs even when a store failed, so the monitors that were stored still
    // get their places.
    const bool applied = ChangeDisplaySettingsExA(nullptr, nullptr, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
    return all && applied;
}

class TWin32Display final : public TDisplay {
public:
    void SelectScreen(const std::string& name) override
    {
        const auto monitors = DesktopMonitors();
        // A name that is not on the desktop now selects the primary screen instead of making later
        // calls fail.
        const bool known = std::any_of(monitors.begin(), monitors.end(),
                                       [&name](const TMonitor& monitor) { return monitor.device == name; });
        device_ = known ? name : std::string();
    }

    bool QueryMode(int modeNumber, TDevMode& mode) override
    {
        // Other numbers go to Windows as an index into the device's modes. Past the last one the
        // call fails, so a caller counting upwards stops at the first false, with its record left
        // untouched.
        const DWORD number =
            modeNumber == ModeNumbers::Current ? ENUM_CURRENT_SETTINGS : static_cast<DWORD>(modeNumber);
        DEVMODEA devMode = EmptyDevMode();
        if (!EnumDisplaySettingsA(Device(), number, &devMode))
            return false;
        mode = {devMode.dmFields, devMode.dmPelsWidth, devMode.dmPelsHeight, devMode.dmDisplayFrequency};
        return true;
    }

    std::int32_t ApplyMode(const TDevMode& mode, std::uint32_t flags) override
    {
        // Must be read before the change: afterwards the old size, from which the neighbours'
        // edges follow, is gone.
        const auto before = DesktopMonitors();
        DEVMODEA devMode = EmptyDevMode();
        // Our record carries only these fields; naming any other would hand
        // Windows a zero for it.
        devMode.dmFields = mode.fields & DevModeFields::SizeAndFrequency;
        devMode.dmPelsWidth = mode.width;
        devMode.dmPelsHeight = mode.height;
        devMode.dmDisplayFrequency = mode.frequency;
        // Without the Lasting flag the mode is set for now and the registry keeps its own.
        const DWORD change = flags == ChangeFlags::Lasting ? CDS_UPDATEREGISTRY : 0;
        const auto result = ChangeResult(ChangeDisplaySettingsExA(Device(), &devMode, nullptr, change, nullptr));
        // The result is that of the mode change alone; it stays Successful even if the other
        // monitors cannot be moved.
        if (result == ChangeResults::Successful)
            CloseTheGaps(before);
        return result;
    }

    TScreenCaps CurrentCaps() override
    {
        HDC screen = device_.empty() ? GetDC(nullptr) : CreateDCA(device_.c_str(), nullptr, nullptr, nullptr);
        if (!screen)
            return {};
        const TScreenCaps caps{static_cast<std::uint32_t>(GetDeviceCaps(screen, HORZRES)),
                               static_cast<std::uint32_t>(GetDeviceCaps(screen, VERTRES)),
                               static_cast<std::uint32_t>(GetDeviceCaps(screen, VREFRESH))};
        // A context from GetDC is given back with ReleaseDC, one from CreateDCA with DeleteDC, so
        // this test must match the one that obtained it.
        if (device_.empty())
            ReleaseDC(nullptr, screen);
        else
            DeleteDC(screen);
        return caps;
    }

    std::uint32_t ScreenWidth() override
    {
        return device_.empty() ? static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)) : CurrentCaps().width;
    }

    std::string SaveLayout() override { return LayoutText(DesktopMonitors()); }

    bool RestoreLayout(const std::string& layout) override
    {
        // The text is parsed in full before anything is stored, so a malformed layout changes
        // nothing.
        const auto monitors = ParseLayout(layout);
        return monitors && ApplyPlaces(*monitors);
    }

private:
    // The named device, or null for the primary.
    const char* Device() const { return device_.empty() ? nullptr : device_.c_str(); }

    // Windows keeps the other monitors where they were, which leaves a gap
    // beside a screen that shrank (or an overlap beside one that grew): they
    // follow its new edges instead, the primary staying at 0,0 as Windows
    // requires. Moving them goes through the registry, so the changed
    // screen's mode is stored there too, until the exit step (or the
    // guardian) stores the layout found at start-up again.
    void CloseTheGaps(const std::vector<TMonitor>& before)
    {
        if (before.size() < 2)
            return;
        // Read again for the new size of the changed screen. If a monitor came or went in between,
        // the indexes of the two lists no longer match and nothing is moved.
        auto monitors = DesktopMonitors();
        if (monitors.size() != before.size())
            return;
        const auto changed = std::find_if(monitors.begin(), monitors.end(), [this](const TMonitor& monitor) {
            return device_.empty() ? monitor.primary : monitor.device == device_;
        });
        if (changed == monitors.end())
            return;
        std::vector<TScreenPlace> places;
        for (const TMonitor& monitor : before)
            places.push_back(monitor.place);
        // The index is found in the new list but used on the old places. For example, with
        // 1920-wide screens at x 0 and 1920, shrinking the first to 1024 leaves a gap from 1024 to
        // 1920, which only the old width shows to have been a shared edge.
        const auto index = static_cast<std::size_t>(changed - monitors.begin());
        places = FollowResize(places, index, changed->place.width, changed->place.height);
        const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                          [](const TMonitor& monitor) { return monitor.primary; });
        if (primary != monitors.end())
            places = AnchoredAtOrigin(places, static_cast<std::size_t>(primary - monitors.begin()));
        bool moved = false;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            // When every place already fits, ApplyPlaces is not called, and a mode that was set
            // only for now stays out of the registry.
            moved = moved || !(places[i] == monitors[i].place);
            monitors[i].place = places[i];
        }
        if (moved)
            ApplyPlaces(monitors);
    }

    std::string device_;
};

} // namespace

std::unique_ptr<TDisplay> OpenWin32Display()
{
    return std::make_unique<TWin32Display>();
}
