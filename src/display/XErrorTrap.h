#pragma once

#include <X11/Xlib.h>

// Catches the X errors of the requests made while it lives instead of
// letting Xlib's default handler end the program; the handler found is
// put back afterwards. One trap at a time.
class TXErrorTrap {
public:
    explicit TXErrorTrap(Display* display);
    ~TXErrorTrap();
    TXErrorTrap(const TXErrorTrap&) = delete;
    TXErrorTrap& operator=(const TXErrorTrap&) = delete;

    // True when any request made so far failed.
    bool Caught();

private:
    static int Record(Display*, XErrorEvent*);

    Display* display_;
    XErrorHandler previous_;
    static bool caught_;
};
