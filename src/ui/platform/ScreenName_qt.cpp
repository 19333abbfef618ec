/*
 * Passes on Qt's own screen name; screen must not be null.
 */
#include <QScreen>

#include "ui/platform/ScreenName.h"

QString ScreenName(const QScreen* screen)
{
    return screen->name();
}
