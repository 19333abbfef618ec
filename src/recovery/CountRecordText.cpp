/*
 * Turns a count's record into lines of key=value text and reads such text back, all or nothing.
 * Writing puts the version first and the stages last, leaving out the lines for a pause, a times
 * line or extra percents when there are none. Reading runs in stages: Fields checks the bytes and
 * splits the lines into a map, ParseCountRecord empties that map key by key, and Number holds each
 * figure to its range. Last, the stored end must equal the one RecordedEndUtcMs works out from the
 * parsed times. A new key has to be added on both sides, or the reader refuses what the writer
 * made.
 */
#include "recovery/CountRecordText.h"

#include <QByteArray>
#include <QStringDecoder>
#include <map>

#include "countdown/Errors.h"
#include "countdown/StagesText.h"
#include "countdown/TimesLine.h"

namespace {

namespace Keys {
constexpr const char* Version = "version";
constexpr const char* Start = "start";
constexpr const char* Duration = "duration";
constexpr const char* Suspended = "suspended";
constexpr const char* PausedSince = "paused-since";
constexpr const char* End = "end";
constexpr const char* DurationText = "duration-text";
constexpr const char* Overtime = "overtime";
constexpr const char* Digits = "digits";
constexpr const char* Stages = "stages";
// Only when chosen, before the stages: a cut after them is still no record.
constexpr const char* TimesLine = "line";
constexpr const char* Extra = "extra";
}

constexpr const char* ThisVersion = "1";

// The instants a count of this program can have: from 2000 to 2100.
constexpr std::int64_t EarliestUtcMs = 946684800000;
constexpr std::int64_t LatestUtcMs = 4102444800000;
// A suspend longer than a year is no exam's.
constexpr std::int64_t LongestSuspendMs = 366LL * 24 * 3600 * 1000;
// In bytes of UTF-8, not characters.
constexpr std::size_t LongestText = 4096;

void Line(std::string& text, const char* key, const std::string& value)
{
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

// Plain decimal digits, no sign, no blanks; within range.
std::optional<std::int64_t> Number(const std::string& text, std::int64_t least, std::int64_t most)
{
    // Eighteen digits stay below the largest int64 (about 9.2e18), so the sum below cannot
    // overflow. "0" passes, "007" does not, which leaves one spelling for each number.
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "120" goes 1, 12, 120.
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

bool IsCleanUtf8(const std::string& text)
{
    // Line feeds pass because they part the lines. Tabs, carriage returns and NUL are refused, so
    // a file saved again with CRLF line ends is no longer a record.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f')
            return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

// Each key once, in lines that all end; nothing for anything else.
std::optional<std::map<std::string, std::string>> Fields(const std::string& text)
{
    // Asking for the last line feed catches a file cut in the middle of a line, and it means the
    // find below always meets one.
    if (text.empty() || text.back() != '\n' || !IsCleanUtf8(text))
        return std::nullopt;
    std::map<std::string, std::string> fields;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        // Only the first '=' parts key from value: "a=b=c" gives key "a" and value "b=c". An empty
        // value is let through here, an empty key is not.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            return std::nullopt;
        // emplace leaves an existing key alone and reports it, so a second "start=" line refuses
        // the text instead of overriding the first.
        if (!fields.emplace(line.substr(0, equals), line.substr(equals + 1)).second)
            return std::nullopt;
        // The version comes first, so that a newer layout is never read as this one.
        if (fields.size() == 1 &&
            (line.substr(0, equals) != Keys::Version || line.substr(equals + 1) != ThisVersion))
            return std::nullopt;
    }
    return fields;
}

} // namespace

std::string CountRecordText(const TCountRecord& record)
{
    std::string text;
    Line(text, Keys::Version, ThisVersion);
    Line(text, Keys::Start, std::to_string(record.times.startUtcMs));
    Line(text, Keys::Duration, std::to_string(record.times.durationSeconds));
    Line(text, Keys::Suspended, std::to_string(record.times.suspendedMs));
    if (record.times.pausedSinceUtcMs)
        Line(text, Keys::PausedSince, std::to_string(*record.times.pausedSinceUtcMs));
    // Derived from the lines above and written all the same; ParseCountRecord works it out again
    // and compares.
    Line(text, Keys::End, std::to_string(RecordedEndUtcMs(record)));
    Line(text, Keys::DurationText, record.durationText);
    Line(text, Keys::Overtime, record.options.overtime ? "1" : "0");
    // Digits and times line are stored as the enumerators' numbers, so reordering either enum
    // would change what files already kept mean.
    Line(text, Keys::Digits, std::to_string(static_cast<int>(record.options.digits)));
    if (record.options.timesLine != TTimesLine::Off)
        Line(text, Keys::TimesLine, std::to_string(static_cast<int>(record.options.timesLine)));
    if (!record.options.extraPercents.empty())
        Line(text, Keys::Extra, ExtraPercentsText(record.options.extraPercents));
    Line(text, Keys::Stages, StagesText(record.options.stages));
    return text;
}

// Gathers all fields first, then checks the numbers, then the end, and parses the stages and
// percents last. Any failure gives nullopt, never a record filled in part.
std::optional<TCountRecord> ParseCountRecord(const std::string& text)
{
    std::optional<std::map<std::string, std::string>> fields = Fields(text);
    if (!fields)
        return std::nullopt;
    // Taking a field also removes it from the map, so whatever is left after the last take is a
    // key this version does not know.
    const auto take = [&fields](const char* key) -> std::optional<std::string> {
        const auto found = fields->find(key);
        if (found == fields->end())
            return std::nullopt;
        std::string value = found->second;
        fields->erase(found);
        return value;
    };
    // Fields has already checked the value; it is taken only so that it does not count as a
    // leftover.
    take(Keys::Version);
    const std::optional<std::string> start = take(Keys::Start);
    const std::optional<std::string> duration = take(Keys::Duration);
    const std::optional<std::string> suspended = take(Keys::Suspended);
    const std::optional<std::string> pausedSince = take(Keys::PausedSince);
    const std::optional<std::string> end = take(Keys::End);
    const std::optional<std::string> durationText = take(Keys::DurationText);
    const std::optional<std::string> overtime = take(Keys::Overtime);
    const std::optional<std::string> digits = take(Keys::Digits);
    const std::optional<std::string> stages = take(Keys::Stages);
    // The writer leaves out this line and the next when there is nothing to say, so a missing one
    // gets a default instead of refusing the record.
    const std::string timesLine = take(Keys::TimesLine).value_or("0");
    const std::string extra = take(Keys::Extra).value_or("");
    if (!fields->empty() || !start || !duration || !suspended || !end || !durationText || !overtime || !digits ||
        !stages || durationText->size() > LongestText || stages->size() > LongestText)
        return std::nullopt;

    TCountRecord record;
    const std::optional<std::int64_t> startMs = Number(*start, EarliestUtcMs, LatestUtcMs);
    // The upper bound keeps the cast to int32 below from losing anything.
    const std::optional<std::int64_t> seconds = Number(*duration, 1, INT32_MAX);
    const std::optional<std::int64_t> suspendedMs = Number(*suspended, 0, LongestSuspendMs);
    const std::optional<std::int64_t> overtimeFlag = Number(*overtime, 0, 1);
    // The bound is a named enumerator: a format added after it would be written but refused here
    // until the bound moves too. The same goes for the times line.
    const std::optional<std::int64_t> digitsFormat =
        Number(*digits, 0, static_cast<std::int64_t>(TDigitsFormat::HoursMinutesSeconds));
    const std::optional<std::int64_t> timesLineFormat =
        Number(timesLine, 0, static_cast<std::int64_t>(TTimesLine::Seconds));
    if (!startMs || !seconds || !suspendedMs || !overtimeFlag || !digitsFormat || !timesLineFormat ||
        extra.size() > LongestText)
        return std::nullopt;
    record.times.startUtcMs = *startMs;
    record.times.durationSeconds = static_cast<std::int32_t>(*seconds);
    record.times.suspendedMs = *suspendedMs;
    if (pausedSince) {
        // A count starts when its first number shows, a second after the
        // key: it may be held before that.
        record.times.pausedSinceUtcMs = Number(*pausedSince, record.times.startUtcMs - 1000, LatestUtcMs);
        // Number leaves the field empty for a bad value, which would otherwise pass for a count
        // that is not paused.
        if (!record.times.pausedSinceUtcMs)
            return std::nullopt;
    }
    // The end is kept for a reader of the file; one that disagrees with the
    // times it follows from was written by something else.
    if (Number(*end, EarliestUtcMs, INT64_MAX) != RecordedEndUtcMs(record))
        return std::nullopt;
    record.durationText = *durationText;
    record.options.overtime = *overtimeFlag == 1;
    record.options.digits = static_cast<TDigitsFormat>(*digitsFormat);
    record.options.timesLine = static_cast<TTimesLine>(*timesLineFormat);
    // The parsers of these two texts report bad input by throwing; here that is one more way of
    // not being a record.
    try {
        record.options.stages = ParseStages(*stages);
        record.options.extraPercents = ParseExtraPercents(extra);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return record;
}
