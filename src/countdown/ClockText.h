#pragma once

#include <cstdint>
#include <string>

// A number of seconds as the small clock shows it, "HH:mm:ss": whole days
// are dropped and a negative number shows its magnitude.
std::string ClockText(std::int32_t seconds);
