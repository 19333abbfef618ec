#pragma once

#include <string>

#include <sys/types.h>

#include "Files.h"

// A session bus of its own, while the object lives; its address once it listens.
class TPrivateBus {
public:
    // Throws std::runtime_error when dbus-daemon does not come up.
    TPrivateBus();
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    TTempFolder folder_;
    pid_t pid_ = 0;
    std::string address_;
};
