#pragma once

#include <QRect>
#include <sys/types.h>

#include "TwoScreenLayouts.h"

// Where an output shows on the desktop, in root coordinates.
inline QRect AreaOf(const TXOutputState& output)
{
    return {output.x, output.y, static_cast<int>(output.mode.width), static_cast<int>(output.mode.height)};
}

// CPU seconds the process has used so far.
double CpuSeconds(pid_t pid);
