#pragma once

class QWidget;

// On Wayland, where the compositor leaves the frame to the program, Qt draws
// the title bar into the window's own buffer. A change of state (leaving
// full screen) gives the window a new buffer with the frame around it, and
// Qt then repaints the window but not its children painted just before: the
// digit panel stayed blank, a block that showed white. There every exposure
// of the window repaints it and all its children; elsewhere nothing changes.
// The window must have its native window (winId()).
void RepaintFullyWhenExposedOnWayland(QWidget* window);
