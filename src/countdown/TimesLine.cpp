/*
 * Builds the line that tells when a count started and ends, and converts the list of extra
 * percents to and from text. TimesLineText works only from its arguments: it gets the end from
 * EndUtcMs, then appends the extra ends, the suspended time and the clock warning in that order.
 * Each part brings its own leading separator, so one left out leaves no gap.
 */
#include "countdown/TimesLine.h"

#include "countdown/ClockText.h"
#include "countdown/Errors.h"
#include "countdown/IntegerText.h"
#include "countdown/TimesTexts.h"

namespace {

std::string TimeOfDay(std::int64_t utcMs, TTimesLine format, const TWallClock& wall)
{
    const TLocalTime local = wall.ToLocal(utcMs);
    return TimeOfDayText(local.hour, local.minute,
                         format == TTimesLine::Seconds ? std::optional<int>(local.second) : std::nullopt);
}

// Whole minutes; under a minute whole seconds; nothing under a second.
std::string SuspendText(std::int64_t ms)
{
    // Division drops the rest, so 12 minutes 40 seconds shows as 12 minutes. A negative time falls
    // through to the empty text.
    if (ms >= 60000)
        return TimesTexts::Suspended + std::to_string(ms / 60000) + TimesTexts::Minutes;
    if (ms >= 1000)
        return TimesTexts::Suspended + std::to_string(ms / 1000) + TimesTexts::Seconds;
    return {};
}

} // namespace

std::vector<std::int32_t> ParseExtraPercents(const std::string& text)
{
    std::vector<std::int32_t> percents;
    if (text.empty())
        return percents;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // For the last number comma is npos; the length is then larger than the text and substr
        // stops at its end.
        const std::optional<std::int32_t> percent = TryParseInteger(text.substr(from, comma - from));
        if (!percent || *percent < LeastExtraPercent || *percent > MostExtraPercent)
            throw EConvertError(text);
        percents.push_back(*percent);
        if (comma == std::string::npos)
            return percents;
        from = comma + 1;
    }
}

std::string ExtraPercentsText(const std::vector<std::int32_t>& percents)
{
    std::string text;
    for (const std::int32_t percent : percents) {
        if (!text.empty())
            text += ',';
        text += std::to_string(percent);
    }
    return text;
}

std::string TimesLineText(const TTimesLineInput& input, TTimesLine format, const std::vector<std::int32_t>& extra,
                          const TWallClock& wall)
{
    if (format == TTimesLine::Off)
        return {};
    const TCountTimes& times = input.times;
    const std::int64_t end = EndUtcMs(times, input.nowUtcMs);
    // Widened before multiplying, as 32 bits would overflow beyond 2147483 seconds.
    const std::int64_t durationMs = std::int64_t{times.durationSeconds} * 1000;
    std::string line = TimesTexts::Start + TimeOfDay(times.startUtcMs, format, wall) + TimesTexts::Separator +
                       TimesTexts::End + TimeOfDay(end, format, wall);
    for (const std::int32_t percent : extra)
        line += TimesTexts::Separator + std::string(TimesTexts::ExtraSign) + std::to_string(percent) +
                TimesTexts::ExtraPercent + TimesTexts::End +
                TimeOfDay(end + durationMs * percent / 100, format, wall);
    // Whatever the end lies beyond start plus duration counts as suspended: from 09:00 with 6300
    // seconds, an end at 10:57 leaves 720000 ms, or 12 minutes.
    const std::string suspend = SuspendText(end - times.startUtcMs - durationMs);
    if (!suspend.empty())
        line += TimesTexts::Separator + suspend;
    if (input.wallClockChanged)
        line += TimesTexts::Separator + std::string(TimesTexts::WallClockChanged);
    return line;
}
