#pragma once

#include <memory>
#include <string>

#include "WaylandSession.h"

// One file each: SwaySession.cpp, WestonSession.cpp, GnomeShellSession.cpp.
std::string MissingSwayPrerequisite();
std::unique_ptr<TWaylandSession> StartSway();
std::string MissingWestonPrerequisite();
std::unique_ptr<TWaylandSession> StartWeston();
std::string MissingGnomeShellPrerequisite();
std::unique_ptr<TWaylandSession> StartGnomeShell();
