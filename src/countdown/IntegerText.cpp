/*
 * Reads a signed 32-bit number in one pass over the text, without locale or exceptions; the
 * throwing form only wraps the optional one.
 */
#include "countdown/IntegerText.h"

#include <limits>

#include "countdown/Errors.h"

std::optional<std::int32_t> TryParseInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (i == text.size())
        return std::nullopt;

    // Accumulate the magnitude in 64 bits; -2147483648 has no positive twin.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the magnitude never passes 21474836489 and cannot overflow.
        // 2147483648 is refused, but accepted after a minus.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ParseInteger(const std::string& text)
{
    if (const auto value = TryParseInteger(text))
        return *value;
    throw EConvertError(text);
}
