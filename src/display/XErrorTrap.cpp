/*
 * Xlib reports errors late, so XSync flushes them out before the handler changes or the flag is
 * read.
 */
#include "display/XErrorTrap.h"

// Static because Xlib's handler receives no pointer to the trap.
bool TXErrorTrap::caught_ = false;

TXErrorTrap::TXErrorTrap(Display* display) : display_(display)
{
    // Errors of earlier requests belong to whoever made them.
    XSync(display_, False);
    caught_ = false;
    previous_ = XSetErrorHandler(&TXErrorTrap::Record);
}

TXErrorTrap::~TXErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool TXErrorTrap::Caught()
{
    XSync(display_, False);
    return caught_;
}

int TXErrorTrap::Record(Display*, XErrorEvent*)
{
    caught_ = true;
    return 0;
}
