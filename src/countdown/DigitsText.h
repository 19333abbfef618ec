#pragma once

#include <cstdint>
#include <string>

#include "countdown/CountState.h"

// A number of seconds as the big digits show it: "2700", "45:00", "0:45:00".
// The minutes are not wrapped into hours in "M:SS"; a negative number keeps
// its sign in front.
std::string DigitsText(std::int64_t seconds, TDigitsFormat format);
