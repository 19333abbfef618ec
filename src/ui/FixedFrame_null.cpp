/*
 * Gives an empty set: no window flags for the frame.
 */
#include "ui/FixedFrame.h"

Qt::WindowFlags FixedFrameFlags()
{
    return {};
}
