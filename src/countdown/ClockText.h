#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A number of seconds as the small clock shows it, "HH:mm:ss": whole days
// are dropped and a negative number shows its magnitude.
std::string ClockText(std::int32_t seconds);

// A time of day, "HH:mm" or with its seconds "HH:mm:ss".
std::string TimeOfDayText(int hour, int minute, std::optional<int> second);
