#pragma once

#include <map>
#include <string>

#include <QRect>
#include <sys/types.h>

// A laptop's screen and a projector beside it on a dummy Xorg: the primary
// output DUMMY0 as the server starts it, DUMMY1 at 1280x800 to its right.
namespace TwoOutputs {
inline const QRect Laptop(0, 0, 1920, 1080);
inline const QRect Projector(1920, 0, 1280, 800);
}

// Lights DUMMY1 right of DUMMY0, as a projector plugged in and set to extend
// the desktop. False when the server does not show both afterwards.
bool PlugInProjector(const std::string& display);

// Each lit output's "WxH+X+Y" by its name, as xrandr reports it.
std::map<std::string, std::string> OutputLayout(const std::string& display);

// CPU seconds the process has used so far.
double CpuSeconds(pid_t pid);
