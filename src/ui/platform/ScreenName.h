#pragma once

#include <QString>

class QScreen;

// The name a screen goes by in config.ini's [screen] section and for the
// display backend: on X11 the XRandR output (DUMMY1, HDMI-1), as Qt names
// it; on Windows the display device (\\.\DISPLAY2), which Qt 6.4 does not
// name: its QScreen::name() there is the monitor's model, alike for two
// monitors of one model.
QString ScreenName(const QScreen* screen);
