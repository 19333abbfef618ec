#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "PrivateBus.h"

// The desktop's accessibility bus (AT-SPI) on a session bus of its own: what
// a screen reader reads. Programs started with Environment() show on it.
class TAccessibilityBus {
public:
    // Empty when the AT-SPI bus can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when the bus does not come up.
    explicit TAccessibilityBus(const std::string& display);
    ~TAccessibilityBus();
    TAccessibilityBus(const TAccessibilityBus&) = delete;
    TAccessibilityBus& operator=(const TAccessibilityBus&) = delete;

    // NAME=value entries for a Qt program to join.
    std::vector<std::string> Environment() const;

    // The names of the push buttons in the boxes (dialogs, alerts) with this
    // caption, sorted; empty while no such box is announced.
    std::vector<std::string> BoxButtonNames(const std::string& caption) const;
    // The texts of the labels in the windows (boxes and main windows) with
    // this caption, in their order; empty while no such window is announced.
    std::vector<std::string> LabelTexts(const std::string& caption) const;

private:
    TPrivateBus session_;
    pid_t launcher_ = 0;
    std::string address_;
};
