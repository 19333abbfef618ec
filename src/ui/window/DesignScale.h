#pragma once

#include <QRect>
#include <QSize>

// The window is designed in pixels for a 1024 x 768 screen; on a larger one
// that cannot be switched to it, every designed length is drawn this many
// times larger. A rectangle's edges are scaled, not its size, so that
// controls that touch in the design still touch; at 1 nothing is rounded.
int ScaledLength(int designed, double scale);
QRect ScaledRect(QRect designed, double scale);
QSize ScaledSize(QSize designed, double scale);
