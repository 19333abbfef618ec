/*
 * Returns an empty flag set, so combining it changes nothing.
 */
#include "ui/platform/FixedFrame.h"

Qt::WindowFlags FixedFrameFlags()
{
    return {};
}
