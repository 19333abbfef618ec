#pragma once

#include <functional>
#include <string>

// What the person at the window answered a device that asked to steer the timer.
enum class TPairAnswer {
    Refused,
    // For this run of the program.
    Allowed,
    // Also after a restart, until revoked.
    Remembered,
};

// Asks the person at the window whether a device may steer the timer.
class TRemotePairing {
public:
    virtual ~TRemotePairing() = default;
    // address: the device's, as shown; code: the digits the device shows
    // too, so that the teacher tells their phone from a student's. answer
    // is called once, on the asking thread; it may be called before this
    // returns.
    virtual void AskToPair(const std::string& address, const std::string& code,
                           std::function<void(TPairAnswer)> answer) = 0;
};
