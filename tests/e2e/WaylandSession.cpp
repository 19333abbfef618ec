/*
 * Times how long a desktop takes to give its first picture, and finds each compositor's
 * prerequisite check, start function and name through one table.
 */
#include "WaylandSession.h"

#include "Compositors.h"

bool TWaylandSession::WaitUntilShown(std::chrono::milliseconds timeout)
{
    if (!PollUntil([this] { return !Screenshot().isNull(); }, timeout))
        return false;
    // started_ is set as the base object is built, before a derived constructor launches anything.
    // After a timeout startTime_ stays 0.
    startTime_ =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    return true;
}

namespace {

struct TCompositorEntry {
    const char* name;
    std::string (*missing)();
    std::unique_ptr<TWaylandSession> (*start)();
};

// In the order of TCompositor.
const TCompositorEntry Compositors[] = {
    {"Sway", MissingSwayPrerequisite, StartSway},
    {"Weston", MissingWestonPrerequisite, StartWeston},
    {"GnomeShell", MissingGnomeShellPrerequisite, StartGnomeShell},
};

const TCompositorEntry& Entry(TCompositor compositor)
{
    // The enumerator is the index: Weston is 1 and takes the second row.
    return Compositors[static_cast<int>(compositor)];
}

} // namespace

std::string MissingPrerequisite(TCompositor compositor)
{
    return Entry(compositor).missing();
}

std::unique_ptr<TWaylandSession> StartWaylandSession(TCompositor compositor)
{
    return Entry(compositor).start();
}

std::string CompositorName(TCompositor compositor)
{
    return Entry(compositor).name;
}
