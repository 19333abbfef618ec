/*
 * Works out the logical monitor lists to hand to Mutter, from a state already read; nothing here
 * talks to the bus. For a mode switch the current list is copied, each entry becomes a rectangle,
 * FollowResize shifts the neighbours, and the new positions are written back into the copy. For a
 * restore the saved entries are checked against the state's monitors and modes, then entries for
 * newly lit monitors are added. Both paths find modes through ModeOf.
 */
#include "display/MutterLayout.h"

#include <algorithm>
#include <cmath>

#include "display/ScreenPlaces.h"

namespace {

// Layout mode 2: a logical monitor is as large as its mode; in mode 1 the
// mode's size divided by the scale.
constexpr std::uint32_t PhysicalLayoutMode = 2;
// Transforms 1 and 3 (90 and 270 degrees), also when flipped (5, 7).
constexpr std::uint32_t QuarterTurnBit = 1;
// Scales are doubles, so they are matched by distance: 1.25 and 1.2500001 count as the same.
constexpr double SameScale = 1e-6;

const TMutterMode* ModeOf(const TMutterState& state, const TMutterShown& shown)
{
    const TMutterMonitor* monitor = state.Monitor(shown.connector);
    return monitor ? monitor->Mode(shown.modeId) : nullptr;
}

// The area the logical monitor covers on the desktop.
std::optional<TScreenPlace> PlaceOf(const TMutterState& state, const TMutterLogical& logical)
{
    // The first monitor's mode gives the size of the whole logical monitor; an empty list has no
    // mode and so no area.
    const TMutterMode* mode = logical.monitors.isEmpty() ? nullptr : ModeOf(state, logical.monitors.front());
    if (!mode || logical.scale <= 0)
        return std::nullopt;
    // In layout mode 1 a 3840 x 2160 mode at scale 1.5 covers 2560 x 1440; in mode 2 it covers all
    // 3840 x 2160.
    const double divisor = state.layoutMode == PhysicalLayoutMode ? 1 : logical.scale;
    TScreenPlace place{logical.x, logical.y, static_cast<std::uint32_t>(std::lround(mode->width / divisor)),
                       static_cast<std::uint32_t>(std::lround(mode->height / divisor))};
    if ((logical.transform & QuarterTurnBit) != 0)
        std::swap(place.width, place.height);
    return place;
}

double ScaleFor(const TMutterMode& mode, double scale)
{
    const auto offered = std::find_if(mode.scales.begin(), mode.scales.end(),
                                      [scale](double s) { return std::abs(s - scale) < SameScale; });
    // Returns the mode's own listed value, not the one asked for, so a nearly equal scale becomes
    // exactly one the mode offers.
    return offered == mode.scales.end() ? mode.preferredScale : *offered;
}

bool Shows(const TMutterLogical& logical, const QString& connector)
{
    return std::any_of(logical.monitors.begin(), logical.monitors.end(),
                       [&](const TMutterShown& shown) { return shown.connector == connector; });
}

} // namespace

std::optional<std::vector<TMutterLogical>> SwitchedLogical(const TMutterState& state, const QString& connector,
                                                           const TMutterMode& mode)
{
    std::vector<TMutterLogical> logical = state.logical;
    const auto changed =
        std::find_if(logical.begin(), logical.end(), [&](const TMutterLogical& l) { return Shows(l, connector); });
    if (changed == logical.end())
        return std::nullopt;
    std::vector<TScreenPlace> places;
    // The areas are measured before the mode and scale change, because FollowResize needs the old
    // edges. places[i] belongs to logical[i], so one entry without an area refuses the whole
    // switch.
    for (const TMutterLogical& place : logical) {
        const auto area = PlaceOf(state, place);
        if (!area)
            return std::nullopt;
        places.push_back(*area);
    }
    changed->scale = ScaleFor(mode, changed->scale);
    for (TMutterShown& shown : changed->monitors)
        if (shown.connector == connector)
            shown.modeId = mode.id;
    // The new mode is looked up again by its id, so it must be one the state lists for this
    // monitor.
    const auto turned = PlaceOf(state, *changed);
    if (!turned)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(changed - logical.begin());
    places = FollowResize(places, index, turned->width, turned->height);
    // Only positions are copied back, since the size follows from mode, scale and transform. Going
    // from 2560 to 1920 wide at scale 1 moves a neighbour at x 2560 to 1920.
    for (std::size_t i = 0; i < places.size(); ++i) {
        logical[i].x = places[i].x;
        logical[i].y = places[i].y;
    }
    return logical;
}

TMutterRestore RestoredLogical(const TMutterState& state, const std::vector<TMutterLogical>& saved)
{
    TMutterRestore restore;
    for (const TMutterLogical& place : saved) {
        // Monitors that mirror each other stand or fall together: one missing connector or mode
        // drops the whole entry.
        const bool there = std::all_of(place.monitors.begin(), place.monitors.end(),
                                       [&](const TMutterShown& shown) { return ModeOf(state, shown) != nullptr; });
        if (there)
            restore.logical.push_back(place);
        else
            restore.whole = false;
    }
    for (const TMutterLogical& place : state.logical) {
        // Compared with everything saved, including entries dropped above, so a current entry is
        // added only when the saved layout names none of its connectors.
        const bool savedShowsIt =
            std::any_of(place.monitors.begin(), place.monitors.end(), [&](const TMutterShown& shown) {
                return std::any_of(saved.begin(), saved.end(),
                                   [&](const TMutterLogical& s) { return Shows(s, shown.connector); });
            });
        if (!savedShowsIt)
            restore.logical.push_back(place);
    }
    return restore;
}
