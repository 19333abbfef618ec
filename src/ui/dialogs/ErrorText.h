#pragma once

#include <string>

// The text an error box shows for a message: a full stop is added when
// the message's last character sorts after ".".
std::string ErrorBoxText(const std::string& message);
