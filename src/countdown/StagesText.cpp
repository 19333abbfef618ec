/*
 * Writes the warning stages as one line of text and reads them back. ParseStages splits the line
 * into stages, and ParseStage splits each into four fields and checks them. A single bad field
 * refuses the whole line with EConvertError, so a caller never gets part of a list. Times written
 * as "5:00" come back out of StagesText as "300".
 */
#include "countdown/StagesText.h"

#include <cstdint>
#include <cstdio>

#include "countdown/Errors.h"
#include "countdown/IntegerText.h"

namespace {

constexpr char StageSeparator = ';';
constexpr char FieldSeparator = ',';
// Cue numbers are the enum's value plus one, which leaves 0 free for none. This relies on EndCue
// being the last cue.
constexpr int HighestCue = static_cast<int>(TCue::EndCue) + 1;

// Gives at most that many parts, the last taking the rest with its separators: "60,#ff0000,0,a,b"
// split into 4 ends in "a,b". Empty parts are kept, so a trailing ";" makes an empty stage, which
// ParseStage refuses.
std::vector<std::string> Split(const std::string& line, char separator, std::size_t most)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() + 1 < most) {
        const std::size_t at = line.find(separator, from);
        if (at == std::string::npos)
            break;
        parts.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(line.substr(from));
    return parts;
}

// "#rrggbb", six hex digits exactly.
bool ParseColour(const std::string& text, std::uint32_t& colour)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    colour = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Each digit moves the earlier ones up four bits, so "#ff8000" becomes 0xff8000.
        colour = colour * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// The time left as seconds ("300") or as minutes and seconds ("5:00"), so
// that stages set for a count shown in minutes read as the digits do.
std::optional<std::int32_t> ParseTimeLeft(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return TryParseInteger(text);
    const std::string secondsText = text.substr(colon + 1);
    const bool twoDigits = secondsText.size() == 2 && secondsText[0] >= '0' && secondsText[0] <= '5' &&
                           secondsText[1] >= '0' && secondsText[1] <= '9';
    const std::optional<std::int32_t> minutes = TryParseInteger(text.substr(0, colon));
    // Keeps the sum below within 32 bits: 35791393 minutes and 59 seconds make 2147483639, just
    // under INT32_MAX.
    constexpr std::int32_t MostMinutes = INT32_MAX / 60 - 1;
    if (!twoDigits || !minutes || *minutes < 0 || *minutes > MostMinutes)
        return std::nullopt;
    return *minutes * 60 + (secondsText[0] - '0') * 10 + (secondsText[1] - '0');
}

TWarningStage ParseStage(const std::string& text, const std::string& line)
{
    // The limit of four keeps commas in the stage's text from making more fields.
    const std::vector<std::string> fields = Split(text, FieldSeparator, 4);
    if (fields.size() != 4)
        throw EConvertError(line);
    TWarningStage stage;
    const std::optional<std::int32_t> seconds = ParseTimeLeft(fields[0]);
    const std::optional<std::int32_t> cue = TryParseInteger(fields[2]);
    if (!seconds || *seconds < 0 || !ParseColour(fields[1], stage.colour) || !cue || *cue < 0 || *cue > HighestCue)
        throw EConvertError(line);
    stage.secondsLeft = *seconds;
    if (*cue > 0)
        stage.cue = static_cast<TCue>(*cue - 1);
    stage.text = fields[3];
    return stage;
}

} // namespace

std::string StagesText(const std::vector<TWarningStage>& stages)
{
    std::string line;
    for (const TWarningStage& stage : stages) {
        if (!line.empty())
            line += StageSeparator;
        char colour[8];
        // The mask holds the number to six digits, so "#", the digits and the closing null fill
        // the eight bytes exactly.
        std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(stage.colour & 0xffffffU));
        const int cue = stage.cue ? static_cast<int>(*stage.cue) + 1 : 0;
        line += std::to_string(stage.secondsLeft) + FieldSeparator + colour + FieldSeparator +
                std::to_string(cue) + FieldSeparator + stage.text;
    }
    return line;
}

std::vector<TWarningStage> ParseStages(const std::string& line)
{
    std::vector<TWarningStage> stages;
    // Split would give one empty part for an empty line, and ParseStage would throw on it.
    if (line.empty())
        return stages;
    for (const std::string& text : Split(line, StageSeparator, std::string::npos))
        stages.push_back(ParseStage(text, line));
    return stages;
}
