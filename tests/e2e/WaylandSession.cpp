#include "WaylandSession.h"

#include "Compositors.h"

bool TWaylandSession::WaitUntilShown(std::chrono::milliseconds timeout)
{
    const auto start = std::chrono::steady_clock::now();
    if (!PollUntil([this] { return !Screenshot().isNull(); }, timeout))
        return false;
    startTime_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return true;
}

std::string MissingPrerequisite(TCompositor compositor)
{
    switch (compositor) {
    case TCompositor::Sway:
        return MissingSwayPrerequisite();
    case TCompositor::Weston:
        return MissingWestonPrerequisite();
    case TCompositor::GnomeShell:
        return MissingGnomeShellPrerequisite();
    }
    return "no such compositor";
}

std::unique_ptr<TWaylandSession> StartWaylandSession(TCompositor compositor)
{
    switch (compositor) {
    case TCompositor::Sway:
        return StartSway();
    case TCompositor::Weston:
        return StartWeston();
    case TCompositor::GnomeShell:
        return StartGnomeShell();
    }
    return nullptr;
}

std::string CompositorName(TCompositor compositor)
{
    switch (compositor) {
    case TCompositor::Sway:
        return "Sway";
    case TCompositor::Weston:
        return "Weston";
    case TCompositor::GnomeShell:
        return "GnomeShell";
    }
    return "none";
}
