#pragma once

#include <optional>
#include <vector>

#include "display/MutterConfig.h"

// The logical monitors of `state` once the monitor `connector` shows `mode`:
// its logical monitor keeps its scale where the mode offers it (else takes
// the mode's own), the other monitors keep their modes, and those at or
// beyond its right or bottom edge move with it. Nullopt when a monitor or
// mode the state names is not in it.
std::optional<std::vector<TMutterLogical>> SwitchedLogical(const TMutterState& state, const QString& connector,
                                                           const TMutterMode& mode);

// What of a saved layout can be put back on the monitors of `state`: the
// saved logical monitors whose monitors and modes are all still there, and
// the monitors lit since, as they are now. `whole` when nothing saved was
// left out.
struct TMutterRestore {
    std::vector<TMutterLogical> logical;
    bool whole = true;
};
TMutterRestore RestoredLogical(const TMutterState& state, const std::vector<TMutterLogical>& saved);
