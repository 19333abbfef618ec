#include "ProfileScenario.h"

#include "ProfileInvariants.h"
#include "settings/PrivateProfile.h"

#include <vector>

namespace {

constexpr char StepSeparator = '\0';
constexpr char FieldSeparator = '|';
constexpr std::size_t WriteFields = 3;
// How much file the steps of one scenario go over in all, the first step
// whatever its size: each step costs a few passes over the whole file, and
// a longer scenario reaches no file the fuzzer could not give as the first
// piece.
constexpr std::size_t FileBytesPerScenario = 1024;

// The text cut at each separator, at most `most` pieces; the last piece
// keeps any further separators.
std::vector<std::string_view> Pieces(std::string_view text, char separator, std::size_t most)
{
    std::vector<std::string_view> pieces;
    // One place is kept for the rest of the text: with most = 3, "main|title|a|b" gives "main",
    // "title" and "a|b". The rest is added even when empty, so callers can rely on a first piece.
    for (std::size_t at = text.find(separator); at != std::string_view::npos && pieces.size() + 1 < most;
         at = text.find(separator)) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::string Step(std::string& file, std::string_view step)
{
    const std::vector<std::string_view> fields = Pieces(step, FieldSeparator, WriteFields);
    if (fields.size() < WriteFields)
        return ReadViolation(file, fields[0], fields.size() > 1 ? fields[1] : std::string_view());
    const TProfileWrite write{std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
    const std::optional<std::string> after = PrivateProfile::Write(file, write.section, write.key, write.value);
    std::string violation = WriteViolation(file, write, after);
    // Done after the check, which needs the file as it was before the write. A refused write
    // leaves the file alone.
    if (after)
        file = *after;
    return violation;
}

} // namespace

std::string RunProfileScenario(std::string_view scenario)
{
    const std::vector<std::string_view> steps = Pieces(scenario, StepSeparator, std::string_view::npos);
    std::string file(steps.front());
    std::size_t bytesGoneOver = 0;
    for (std::size_t i = 1; i < steps.size() && bytesGoneOver < FileBytesPerScenario; ++i) {
        bytesGoneOver += file.size();
        const std::string violation = Step(file, steps[i]);
        if (!violation.empty())
            return "step " + std::to_string(i) + " (" + std::string(steps[i]) + "): " + violation;
    }
    return {};
}
