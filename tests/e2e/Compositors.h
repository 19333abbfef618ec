#pragma once

#include <memory>
#include <string>
#include <vector>

#include "WaylandSession.h"

// One file each: SwaySession.cpp, WestonSession.cpp, GnomeShellSession.cpp.
std::string MissingSwayPrerequisite();
std::unique_ptr<TWaylandSession> StartSway();
std::string MissingWestonPrerequisite();
std::unique_ptr<TWaylandSession> StartWeston();
std::string MissingGnomeShellPrerequisite();
std::unique_ptr<TWaylandSession> StartGnomeShell();
// Virtual monitors of these sizes ("1280x800"), left to right from 0,0.
std::unique_ptr<TWaylandSession> StartGnomeShellOn(const std::vector<std::string>& monitors);
