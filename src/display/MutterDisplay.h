#pragma once

#include <memory>

#include "display/Display.h"

// The monitors of a GNOME session, driven through Mutter's own display
// settings (org.gnome.Mutter.DisplayConfig on the session bus), as GNOME's
// settings panel drives them; null where no Mutter answers there.
std::unique_ptr<TDisplay> OpenMutterDisplay();
