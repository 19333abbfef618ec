/*
 * Turns a number of seconds into plain seconds, M:SS or H:MM:SS, keeping no state.
 */
#include "countdown/DigitsText.h"

#include <cstdio>
#include <cstdlib>

std::string DigitsText(std::int64_t seconds, TDigitsFormat format)
{
    if (format == TDigitsFormat::Seconds)
        return std::to_string(seconds);
    // The sign is split off because -5 / 60 is 0 and would lose it; -5 gives "-0:05".
    const long long magnitude = std::llabs(seconds);
    const char* sign = seconds < 0 ? "-" : "";
    char text[40];
    if (format == TDigitsFormat::MinutesSeconds)
        std::snprintf(text, sizeof text, "%s%lld:%02lld", sign, magnitude / 60, magnitude % 60);
    else
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", sign, magnitude / 3600, magnitude / 60 % 60,
                      magnitude % 60);
    return text;
}
