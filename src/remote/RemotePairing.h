#pragma once

#include <functional>
#include <string>

// Asks the person at the window whether a device may steer the timer.
class TRemotePairing {
public:
    virtual ~TRemotePairing() = default;
    // address: the device's, as shown. answer is called once, on the
    // asking thread, with true when the device was let in; it may be
    // called before this returns.
    virtual void AskToPair(const std::string& address, std::function<void(bool)> answer) = 0;
};
