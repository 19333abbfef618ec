#pragma once

#include <memory>

#include "display/Display.h"

// The real display of this session, or null where there is none to drive
// (no X server, a Wayland session, KELVO_DISPLAY=null). The guardian asks
// this rather than CreateDisplay(): it has no use for the null display.
std::unique_ptr<TDisplay> OpenSessionDisplay();
