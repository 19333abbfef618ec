#pragma once

#include <Qt>

// What the platform adds to the main window's flags for its single border
// that offers no sizing. On Windows the program itself chooses its frame
// (the window style); elsewhere the window manager draws it, and the fixed
// size the window keeps already tells it not to offer sizing.
Qt::WindowFlags FixedFrameFlags();
