#pragma once

#include <memory>

#include "display/Display.h"

// A display whose modes can be neither read nor changed. It reports a
// 1024-wide screen, so the start-up switch has nothing to do, and every
// query fails, so neither the exit step nor the menu ever apply a mode.
std::unique_ptr<TDisplay> CreateNullDisplay();
