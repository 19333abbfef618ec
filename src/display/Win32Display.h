#pragma once

#include <memory>

#include "display/Display.h"

// The desktop's monitors through the Win32 display settings.
std::unique_ptr<TDisplay> OpenWin32Display();
