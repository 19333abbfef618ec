/*
 * Names a screen by Qt's own name for it.
 */
#include <QScreen>

#include "ui/ScreenName.h"

QString ScreenName(const QScreen* screen)
{
    return screen->name();
}
