/*
 * Turns a typed duration into a number of seconds, whether it was given as seconds or as a time of
 * day. Text with a colon is split into fields, each field is range-checked, and the resulting time
 * is set on today's local date and converted back to UTC milliseconds. The distance from the
 * count's first number to that moment, rounded up, is the duration.
 */
#include "countdown/ClockTime.h"

#include <algorithm>
#include <vector>

#include "countdown/ClockText.h"
#include "countdown/Errors.h"
#include "countdown/IntegerText.h"
#include "countdown/TimesTexts.h"

namespace {

const std::string FullWidthColon = "\xEF\xBC\x9A"; // ：(U+FF1A)

// The fields between colons; a full-width colon counts as one.
std::vector<std::string> Fields(const std::string& text)
{
    // Starts with one empty field, so "10:" gives two, and the empty second one fails Field's
    // minimum length.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') {
            fields.emplace_back();
        } else if (text.compare(i, FullWidthColon.size(), FullWidthColon) == 0) {
            fields.emplace_back();
            // Skips the rest of the colon's three bytes; the loop's own ++i steps over the last
            // one.
            i += FullWidthColon.size() - 1;
        } else {
            fields.back() += text[i];
        }
    }
    return fields;
}

// A field of one or two digits (minLength 2 for minutes and seconds), at most highest.
std::optional<int> Field(const std::string& field, std::size_t minLength, int highest)
{
    if (field.size() < minLength || field.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > highest)
        return std::nullopt;
    return value;
}

} // namespace

bool IsClockTime(const std::string& text)
{
    return text.find(':') != std::string::npos || text.find(FullWidthColon) != std::string::npos;
}

TClockTime ParseClockTime(const std::string& text)
{
    const std::vector<std::string> fields = Fields(text);
    if (fields.size() != 2 && fields.size() != 3)
        throw EConvertError(text);
    const std::optional<int> hour = Field(fields[0], 1, 23);
    const std::optional<int> minute = Field(fields[1], 2, 59);
    std::optional<int> second;
    // Assigns inside the test: with two fields second stays empty, while a third field that is
    // refused throws here.
    if (fields.size() == 3 && !(second = Field(fields[2], 2, 59)))
        throw EConvertError(text);
    if (!hour || !minute)
        throw EConvertError(text);
    return {*hour, *minute, second};
}

std::string ClockTimeText(const TClockTime& time)
{
    return TimeOfDayText(time.hour, time.minute, time.second);
}

std::int64_t ClockTimeToday(const TClockTime& time, const TWallClock& wall, std::int64_t nowUtcMs)
{
    TLocalTime today = wall.ToLocal(nowUtcMs);
    today.hour = time.hour;
    today.minute = time.minute;
    today.second = time.second.value_or(0);
    const std::int64_t at = wall.FromLocal(today);
    // A time equal to now counts as passed.
    if (at <= nowUtcMs) {
        std::string message = TimesTexts::ClockTimePassed;
        const std::string name = ClockTimeText(time);
        // The message must contain "%1": replace throws std::out_of_range when find returns npos.
        message.replace(message.find("%1"), 2, name);
        throw EConvertError::Saying(message);
    }
    return at;
}

std::int32_t DurationSeconds(const std::string& text, const TWallClock& wall, std::int64_t nowUtcMs,
                             std::int64_t firstNumberUtcMs)
{
    if (!IsClockTime(text))
        return ParseInteger(text);
    // Adding 999 rounds up: an end 61001 ms after the first number gives 62. An end after now but
    // before the first number gives 0.
    const std::int64_t end = ClockTimeToday(ParseClockTime(text), wall, nowUtcMs);
    // Within a day: well inside the count's 32 bits.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, end - firstNumberUtcMs + 999) / 1000);
}
