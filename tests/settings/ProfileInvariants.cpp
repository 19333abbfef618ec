/*
 * Judges a write or a read of a private profile by what PrivateProfile reads and by the raw bytes
 * of the file. For a write, both versions of the file are cut into raw lines, the common head and
 * tail are set aside, and what remains must be the key's own line or its insertion. The checks go
 * from the value to the other keys, the lines, the bare lines and the repeat, and the first
 * complaint ends the run. Later checks lean on earlier ones: for a replaced line, the text after
 * '=' is not compared again, as the read-back has settled it.
 */
#include "ProfileInvariants.h"

#include "settings/PrivateProfile.h"
#include "settings/ProfileLine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using TRawLines = std::vector<std::string_view>;
using TNamePairs = std::vector<std::pair<std::string_view, std::string_view>>;

constexpr std::string_view LineBreaks = "\r\n";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view NewFileEnding = "\r\n";
constexpr const char* OtherLineChanged = "a line other than the key's changed";

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of(LineBreaks) != std::string_view::npos;
}

// A key that reads back as itself: not a comment, header or another key.
bool IsPlainWrite(const TProfileWrite& write)
{
    // The key is trimmed first, so " ;x" counts as a comment and is not plain, while an empty key
    // is plain. The value is not looked at, as WriteViolation deals with line breaks in it before
    // asking here.
    const std::string_view key = TrimBlanks(write.key);
    return !HasLineBreak(write.section) && !HasLineBreak(write.key) && key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

// The file cut after every line ending; a leading byte-order mark is a
// piece of its own, as it belongs to no line.
TRawLines RawLines(std::string_view bytes)
{
    TRawLines lines;
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        lines.push_back(ByteOrderMark);
        bytes.remove_prefix(ByteOrderMark.size());
    }
    while (!bytes.empty()) {
        // A last line without an ending gives npos, which min turns into the end of the bytes.
        // CRLF counts as one ending, so "a\r\n\rb" is cut into "a\r\n", "\r" and "b".
        std::size_t end = std::min(bytes.find_first_of(LineBreaks), bytes.size());
        if (end < bytes.size())
            end += bytes.substr(end, 2) == "\r\n" ? 2 : 1;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    return lines;
}

std::string_view EndingOf(std::string_view rawLine)
{
    // Needs a piece made by RawLines, where the first break character starts the ending. The
    // result is empty for a last line that has none.
    return rawLine.substr(std::min(rawLine.find_first_of(LineBreaks), rawLine.size()));
}

std::string_view FirstEnding(const TRawLines& lines)
{
    for (std::string_view line : lines) {
        if (!EndingOf(line).empty())
            return EndingOf(line);
    }
    // Reached for an empty file or a single line without an ending.
    return NewFileEnding;
}

// Every section and key the file names, readable or not.
TNamePairs NamedPairs(std::string_view bytes)
{
    TNamePairs pairs;
    std::optional<std::string_view> section;
    // Keys above the first header belong to no section and are left out; repeated names stay in
    // the list.
    for (const TProfileLine& line : SplitProfileLines(bytes)) {
        if (line.kind == TProfileLineKind::Section)
            section = line.name;
        else if (line.kind == TProfileLineKind::Key && section)
            pairs.emplace_back(*section, line.name);
    }
    return pairs;
}

std::string StoredValueViolation(std::string_view after, const TProfileWrite& write)
{
    const std::optional<std::string> stored = PrivateProfile::Read(after, write.section, write.key);
    // A missing key gives nullopt, which equals no string, so an empty value must still read back
    // as "" and not as nothing.
    if (stored == ReadBackForm(write.value))
        return {};
    return "the key reads back as " + (stored ? "\"" + *stored + "\"" : std::string("nothing")) +
           " instead of \"" + ReadBackForm(write.value) + "\"";
}

std::string OtherKeysViolation(std::string_view before, std::string_view after, const TProfileWrite& write)
{
    // Names from both files are needed: the old ones reveal a key that was lost, the new ones a
    // key that appeared.
    TNamePairs pairs = NamedPairs(before);
    const TNamePairs added = NamedPairs(after);
    pairs.insert(pairs.end(), added.begin(), added.end());
    for (const auto& [section, key] : pairs) {
        if (SameName(section, TrimBlanks(write.section)) && SameName(key, TrimBlanks(write.key)))
            continue;
        // Optionals are compared, so a key that is absent differs from one with an empty value.
        if (PrivateProfile::Read(before, section, key) != PrivateProfile::Read(after, section, key))
            return "[" + std::string(section) + "] " + std::string(key) + " reads differently after the write";
    }
    return {};
}

// A line of the key's bare name gets '=' and the value right after it.
std::string BareLineViolation(std::string_view oldLine, std::string_view newLine, const TProfileWrite& write)
{
    const std::string_view name = TrimBlanks(oldLine.substr(0, oldLine.size() - EndingOf(oldLine).size()));
    if (!SameName(name, TrimBlanks(write.key)))
        return OtherLineChanged;
    // For the old line "  time \r\n" and the value 90 the name ends at 2 + 4 = 6, so "  time=90
    // \r\n" is expected: indent, trailing blank and ending stay. The subtraction needs name to be
    // a view into oldLine.
    const std::size_t nameEnd = static_cast<std::size_t>(name.data() + name.size() - oldLine.data());
    const std::string expected =
        std::string(oldLine.substr(0, nameEnd)).append("=").append(write.value).append(oldLine.substr(nameEnd));
    return newLine == expected ? std::string() : "the bare key line did not get the value after its name";
}

std::string ReplacedLineViolation(std::string_view oldLine, std::string_view newLine, const TProfileWrite& write)
{
    const std::size_t equals = oldLine.find('=');
    if (equals == std::string_view::npos)
        return BareLineViolation(oldLine, newLine, write);
    if (!SameName(TrimBlanks(oldLine.substr(0, equals)), TrimBlanks(write.key)))
        return OtherLineChanged;
    // SameName lets the case differ, but the old spelling and blanks must stay: "TITLE=New" in
    // place of "title=Old" is stopped here.
    if (newLine.substr(0, equals + 1) != oldLine.substr(0, equals + 1))
        return "the key's line changed before its '='";
    if (EndingOf(newLine) != EndingOf(oldLine))
        return "the key's line ending changed";
    return {};
}

// The lines a write may add: the key, after its new section's header when
// the section was missing.
std::string InsertedLinesViolation(const TRawLines& inserted, const TProfileWrite& write, std::string_view ending)
{
    // The names go in without the blanks around them, the value exactly as it was given.
    const std::string keyLine = std::string(TrimBlanks(write.key)).append("=").append(write.value).append(ending);
    const std::string header = std::string("[").append(TrimBlanks(write.section)).append("]").append(ending);
    const bool keyOnly = inserted.size() == 1 && inserted[0] == keyLine;
    const bool withHeader = inserted.size() == 2 && inserted[0] == header && inserted[1] == keyLine;
    return keyOnly || withHeader ? std::string() : "the inserted lines are not the key's";
}

// The ending of inserted lines: the file's first, but CRLF where a lone CR
// would merge with the LF that starts the line after.
std::string_view InsertedEnding(const TRawLines& old, std::size_t lineAfter)
{
    const std::string_view ending = FirstEnding(old);
    // With the pieces "[a]\r", "k=1\n" and "\n", a new line ending in CR before the last piece
    // would join its LF into one CRLF, and the blank line would be gone. front() needs no size
    // check, as RawLines makes no empty piece.
    const bool lfFollows = lineAfter < old.size() && old[lineAfter].front() == '\n';
    return ending == "\r" && lfFollows ? NewFileEnding : ending;
}

std::string LinesViolation(std::string_view before, std::string_view after, const TProfileWrite& write)
{
    const TRawLines old = RawLines(before);
    const TRawLines now = RawLines(after);
    const std::size_t shorter = std::min(old.size(), now.size());
    std::size_t same = 0;
    while (same < shorter && old[same] == now[same])
        ++same;
    // The bound keeps the tail from overlapping the head when lines repeat: two lines "a" grown to
    // three give same = 2 and sameAtEnd = 0, hence one added line.
    std::size_t sameAtEnd = 0;
    while (sameAtEnd < shorter - same && old[old.size() - 1 - sameAtEnd] == now[now.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    // When the third of seven lines goes from title=Old to title=New, same is 2 and sameAtEnd is
    // 4, which leaves one line on each side.
    const TRawLines removed(old.begin() + same, old.end() - sameAtEnd);
    TRawLines added(now.begin() + same, now.end() - sameAtEnd);

    if (removed.empty() && added.empty())
        return {};
    if (removed.size() > 1)
        return "more than one line of the file changed";
    if (removed.size() == 1 && added.size() == 1)
        return ReplacedLineViolation(removed[0], added[0], write);
    // The index is that of the first old line after the change, or old.size() when the change is
    // at the end.
    const std::string_view ending = InsertedEnding(old, old.size() - sameAtEnd);
    if (removed.size() == 1) {
        // Only a last line without an ending may change: it gets one.
        if (!EndingOf(removed[0]).empty() || added.empty() || added[0] != std::string(removed[0]).append(ending))
            return OtherLineChanged;
        // A new key after a final "k=1" shows as one removed and two added lines. With the
        // completed old line dropped, the rest is judged like any other insertion.
        added.erase(added.begin());
    }
    return InsertedLinesViolation(added, write, ending);
}

// Wine reads the first line of the section that names the key, with '='
// or without; after a write that must be one with the value.
std::string BareLineFirstViolation(std::string_view after, const TProfileWrite& write)
{
    std::optional<std::string_view> section;
    for (const TProfileLine& line : SplitProfileLines(after)) {
        if (line.kind == TProfileLineKind::Section) {
            // Once the section was found, the next header ends the search, so a later section of
            // the same name is not looked at.
            if (section && SameName(*section, TrimBlanks(write.section)))
                break;
            section = line.name;
            continue;
        }
        const bool namesKey = (line.kind == TProfileLineKind::Key || line.kind == TProfileLineKind::Other) &&
                              SameName(line.name, TrimBlanks(write.key));
        if (namesKey && section && SameName(*section, TrimBlanks(write.section)))
            return line.kind == TProfileLineKind::Key ? ""
                                                      : "a bare line of the key's name comes before its value";
    }
    return {};
}

std::string RepeatViolation(std::string_view after, const TProfileWrite& write)
{
    // A value like '90' loses its quotes when read, so the repeat rule does not cover it. A
    // refused repeat counts as a change, since nullopt equals no string.
    if (ReadBackForm(write.value) != write.value ||
        PrivateProfile::Write(after, write.section, write.key, write.value) == std::string(after))
        return {};
    return "writing the same value again changed the file";
}

std::string OtherCasePadded(std::string_view name)
{
    // Only ASCII letters are swapped, so "main" becomes " \tMAIN\t " and the bytes of names in
    // other scripts stay as they are.
    std::string swapped(name);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return " \t" + swapped + "\t ";
}

std::string WithLfEndings(std::string_view bytes)
{
    std::string result;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // CRLF and a lone CR each become one LF. The CR of a pair writes the LF, and the pair's
        // own LF is then skipped so that no blank line appears.
        const bool crlf = bytes.substr(i, 2) == "\r\n";
        result += bytes[i] == '\r' ? '\n' : bytes[i];
        i += crlf ? 1 : 0;
    }
    return result;
}

} // namespace

std::string ReadBackForm(std::string_view value)
{
    const std::string_view trimmed = TrimBlanks(value);
    // Blanks inside the quotes stay, as trimming came first. The size test keeps a lone quote from
    // serving as both ends of a pair; "" gives an empty value.
    if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
        trimmed.back() == trimmed.front())
        return std::string(trimmed.substr(1, trimmed.size() - 2));
    return std::string(trimmed);
}

std::string WriteViolation(std::string_view before, const TProfileWrite& write,
                           const std::optional<std::string>& after)
{
    if (HasLineBreak(write.value))
        return after ? "a value with a line break was written" : "";
    // A write that is not plain may be refused or carried out, but once carried out it has to pass
    // all the checks below.
    if (!after)
        return IsPlainWrite(write) ? "a plain write was refused" : "";
    std::string violation = StoredValueViolation(*after, write);
    if (violation.empty())
        violation = OtherKeysViolation(before, *after, write);
    if (violation.empty())
        violation = LinesViolation(before, *after, write);
    if (violation.empty())
        violation = BareLineFirstViolation(*after, write);
    if (violation.empty())
        violation = RepeatViolation(*after, write);
    return violation;
}

std::string ReadViolation(std::string_view bytes, std::string_view section, std::string_view key)
{
    const std::optional<std::string> value = PrivateProfile::Read(bytes, section, key);
    if (PrivateProfile::Read(bytes, OtherCasePadded(section), OtherCasePadded(key)) != value)
        return "the case of the names or blanks around them changed the result";
    // A file that already begins with the mark is passed over, as a second mark would not be at
    // the front of its text.
    if (bytes.substr(0, ByteOrderMark.size()) != ByteOrderMark &&
        PrivateProfile::Read(std::string(ByteOrderMark).append(bytes), section, key) != value)
        return "a byte-order mark in front changed the result";
    if (PrivateProfile::Read(WithLfEndings(bytes), section, key) != value)
        return "the kind of line endings changed the result";
    return {};
}
