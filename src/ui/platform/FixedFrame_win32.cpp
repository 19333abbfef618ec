#include "ui/platform/FixedFrame.h"

// Qt's windows platform then gives the window WS_DLGFRAME where it would give
// every other window the sizing border WS_THICKFRAME (resize cursors on each
// edge, and a band of it along the top of a window laid over the work area),
// and no maximize box.
Qt::WindowFlags FixedFrameFlags()
{
    return Qt::MSWindowsFixedSizeDialogHint;
}
