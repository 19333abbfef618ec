#pragma once

#include <memory>

#include "display/Display.h"

// The outputs of the X display named by DISPLAY, driven through
// RandR 1.2; null when there is no such display or it lacks RandR 1.2.
std::unique_ptr<TDisplay> OpenX11Display();
