/*
 * Converts the count's extra choices between config.ini text and TCountOptions. Reading checks
 * each number against its highest value before it becomes a bool or an enum, and leaves the lists
 * to their own parsers. Writing compares before with after and touches just the keys that differ,
 * so before must match what the file holds.
 */
#include "countdown/CountOptionsStore.h"

#include "countdown/Errors.h"
#include "countdown/IntegerText.h"
#include "countdown/StagesText.h"
#include "countdown/TimesLine.h"
#include "settings/SettingsStore.h"

namespace {

// A kept number from 0 to highest; a missing key is 0.
int ReadChoice(const TSettingsStore& settings, const char* key, int highest)
{
    const std::string text = settings.ReadString(CountOptionKeys::Section, key, "");
    if (text.empty())
        return 0;
    const std::int32_t value = ParseInteger(text);
    // Refused, not clamped, so the enum casts in ReadCountOptions see listed values only.
    if (value < 0 || value > highest)
        throw EConvertError(text);
    return value;
}

void WriteChoice(TSettingsStore& settings, const char* key, int before, int after)
{
    // Going from 1 back to 0 writes "0"; the key is not removed.
    if (before != after)
        settings.WriteString(CountOptionKeys::Section, key, std::to_string(after));
}

} // namespace

TCountOptions ReadCountOptions(const TSettingsStore& settings)
{
    TCountOptions options;
    options.overtime = ReadChoice(settings, CountOptionKeys::Overtime, 1) == 1;
    // The last enumerator is the upper bound, so digits=3 throws; a format added after it has to
    // become the bound here.
    options.digits = static_cast<TDigitsFormat>(
        ReadChoice(settings, CountOptionKeys::Digits, static_cast<int>(TDigitsFormat::HoursMinutesSeconds)));
    options.stages = ParseStages(settings.ReadText(CountOptionKeys::Section, CountOptionKeys::Stages, ""));
    options.timesLine = static_cast<TTimesLine>(
        ReadChoice(settings, CountOptionKeys::TimesLine, static_cast<int>(TTimesLine::Seconds)));
    options.extraPercents =
        ParseExtraPercents(settings.ReadString(CountOptionKeys::Section, CountOptionKeys::Extra, ""));
    options.keepCount = ReadChoice(settings, CountOptionKeys::KeepCount, 1) == 1;
    return options;
}

void WriteCountOptions(TSettingsStore& settings, const TCountOptions& before, const TCountOptions& after)
{
    WriteChoice(settings, CountOptionKeys::Overtime, before.overtime, after.overtime);
    WriteChoice(settings, CountOptionKeys::Digits, static_cast<int>(before.digits),
                static_cast<int>(after.digits));
    const std::string stages = StagesText(after.stages);
    // Compared as written text, so a difference that StagesText does not express causes no write.
    if (StagesText(before.stages) != stages)
        settings.WriteText(CountOptionKeys::Section, CountOptionKeys::Stages, stages);
    WriteChoice(settings, CountOptionKeys::TimesLine, static_cast<int>(before.timesLine),
                static_cast<int>(after.timesLine));
    const std::string extra = ExtraPercentsText(after.extraPercents);
    if (ExtraPercentsText(before.extraPercents) != extra)
        settings.WriteString(CountOptionKeys::Section, CountOptionKeys::Extra, extra);
    WriteChoice(settings, CountOptionKeys::KeepCount, before.keepCount, after.keepCount);
}
