#include "settings/PrivateProfile.h"

#include "settings/ProfileLine.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using TLines = std::vector<TProfileLine>;

// What a file without a line ending of its own gets, as Windows writes it.
constexpr std::string_view DefaultLineEnding = "\r\n";

// Lines [header, end) of a section.
struct TSectionLines {
    std::size_t header;
    std::size_t end;
};

std::optional<TSectionLines> FindSection(const TLines& lines, std::string_view section)
{
    for (std::size_t header = 0; header < lines.size(); ++header) {
        if (lines[header].kind != TProfileLineKind::Section || !SameName(lines[header].name, section))
            continue;
        std::size_t end = header + 1;
        while (end < lines.size() && lines[end].kind != TProfileLineKind::Section)
            ++end;
        return TSectionLines{header, end};
    }
    return std::nullopt;
}

// The first line of the section of one of the kinds that names the key.
const TProfileLine* FindKey(const TLines& lines, TSectionLines section, std::string_view key,
                            std::initializer_list<TProfileLineKind> kinds)
{
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (std::find(kinds.begin(), kinds.end(), lines[i].kind) != kinds.end() && SameName(lines[i].name, key))
            return &lines[i];
    }
    return nullptr;
}

// New keys go after the section's last key, ahead of any blank lines and
// comments that close the section.
const TProfileLine& LastKeyOrHeader(const TLines& lines, TSectionLines section)
{
    std::size_t last = section.header;
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (lines[i].kind == TProfileLineKind::Key)
            last = i;
    }
    return lines[last];
}

std::string_view LineEndingOf(std::string_view bytes, const TLines& lines)
{
    for (const TProfileLine& line : lines) {
        if (line.next > line.textEnd)
            return bytes.substr(line.textEnd, line.next - line.textEnd);
    }
    return DefaultLineEnding;
}

// The new lines, each ended, go in after `anchor`, or at the end of a file
// without lines; an anchor without an ending gets one first.
std::string InsertLines(std::string_view bytes, const TLines& lines, const TProfileLine* anchor,
                        std::initializer_list<std::string_view> newLines)
{
    const std::size_t at = anchor ? anchor->next : bytes.size();
    std::string_view ending = LineEndingOf(bytes, lines);
    // A lone CR right before an LF would merge with it into one ending and
    // swallow the blank line that follows.
    if (ending == "\r" && bytes.substr(at, 1) == "\n")
        ending = DefaultLineEnding;
    std::string result(bytes.substr(0, at));
    if (anchor && anchor->next == anchor->textEnd)
        result += ending;
    for (std::string_view line : newLines) {
        result += line;
        result += ending;
    }
    result += bytes.substr(at);
    return result;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool Storable(std::string_view section, std::string_view key, std::string_view value)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    const std::string_view name = TrimBlanks(key);
    return name.find('=') == std::string_view::npos &&
           (name.empty() || (name.front() != ';' && name.front() != '['));
}

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

namespace PrivateProfile {

std::optional<std::string> Read(std::string_view bytes, std::string_view section, std::string_view key)
{
    const TLines lines = SplitProfileLines(bytes);
    const std::optional<TSectionLines> found = FindSection(lines, TrimBlanks(section));
    const TProfileLine* line = found ? FindKey(lines, *found, TrimBlanks(key), {TProfileLineKind::Key}) : nullptr;
    if (!line)
        return std::nullopt;
    return std::string(Unquoted(bytes.substr(line->valueBegin, line->valueEnd - line->valueBegin)));
}

std::optional<std::string> Write(std::string_view bytes, std::string_view section, std::string_view key,
                                 std::string_view value)
{
    if (!Storable(section, key, value))
        return std::nullopt;
    const std::string_view sectionName = TrimBlanks(section);
    const std::string keyLine = std::string(TrimBlanks(key)).append("=").append(value);
    const TLines lines = SplitProfileLines(bytes);
    const std::optional<TSectionLines> found = FindSection(lines, sectionName);
    if (!found) {
        const std::string header = std::string("[").append(sectionName).append("]");
        return InsertLines(bytes, lines, lines.empty() ? nullptr : &lines.back(), {header, keyLine});
    }
    // A line of the key's bare name is no key to us, but one with an empty
    // value to Wine; with the value on it, both read the same.
    if (const TProfileLine* line =
            FindKey(lines, *found, TrimBlanks(key), {TProfileLineKind::Key, TProfileLineKind::Other})) {
        const std::string newValue =
            line->kind == TProfileLineKind::Key ? std::string(value) : std::string("=").append(value);
        std::string result(bytes);
        return result.replace(line->valueBegin, line->valueEnd - line->valueBegin, newValue);
    }
    return InsertLines(bytes, lines, &LastKeyOrHeader(lines, *found), {keyLine});
}

} // namespace PrivateProfile
