/*
 * Judges one write to a profile text, or one read from it, and answers with the first broken rule
 * as a sentence, or with an empty string. A write goes through a chain of checks, each run only
 * while the ones before found nothing, and later checks rely on that: the comparison of lines does
 * not look at a replaced value again. The text is seen in two ways: as parsed lines, for what a
 * reader finds, and as raw lines cut here without the parser, for which bytes changed. Both hold
 * views into the caller's text, which must outlive them.
 */
#include "ProfileInvariants.h"

#include "settings/PrivateProfile.h"
#include "settings/ProfileLine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using TRawLines = std::vector<std::string_view>;
using TLines = std::vector<TProfileLine>;

// A set of characters for find_first_of, not a sequence: a lone CR or a lone LF counts as well.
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
    // The first character is looked at after trimming, so " ;x" counts as a comment too. An empty
    // key is plain. This matters only for a refused write: one that is not plain may be refused,
    // but if it was carried out it is judged like the others.
    const std::string_view key = TrimBlanks(write.key);
    return !HasLineBreak(write.section) && !HasLineBreak(write.key) && key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

// The file cut after every line ending; a leading byte-order mark is a
// piece of its own, as it belongs to no line.
TRawLines RawLines(std::string_view bytes)
{
    TRawLines lines;
    std::size_t begin = 0;
    // substr stops at the end of the text, so a file shorter than the mark simply compares
    // unequal.
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        lines.push_back(ByteOrderMark);
        begin = ByteOrderMark.size();
    }
    for (std::size_t at = begin; at < bytes.size(); ++at) {
        if (bytes[at] != '\r' && bytes[at] != '\n')
            continue;
        // Steps onto the LF of a CRLF so that the pair ends one line, not two: "a\r\nb" gives
        // "a\r\n" and "b", while "\n\r" is two endings.
        at += bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 1 : 0;
        lines.push_back(bytes.substr(begin, at + 1 - begin));
        begin = at + 1;
    }
    // A last line without an ending is kept, and nothing is added after a final ending. The pieces
    // joined together are thus the file again, and no piece is empty.
    if (begin < bytes.size())
        lines.push_back(bytes.substr(begin));
    return lines;
}

std::string_view EndingOf(std::string_view rawLine)
{
    // Without a line break the search gives npos, which substr would answer with an exception; min
    // turns it into the size and so into an empty ending.
    return rawLine.substr(std::min(rawLine.find_first_of(LineBreaks), rawLine.size()));
}

// A byte-order mark piece has no ending and is passed over. An empty file, or a single line
// without an ending, gives CRLF.
std::string_view FirstEnding(const TRawLines& lines)
{
    for (std::string_view line : lines) {
        if (!EndingOf(line).empty())
            return EndingOf(line);
    }
    return NewFileEnding;
}

// What a reader finds under a section and key: the first line of the key
// in the first section of that name; its value as the line holds it.
struct TReading {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};
using TReadings = std::vector<TReading>;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An order in which SameName names are equal.
bool NameBefore(std::string_view a, std::string_view b)
{
    // This order has to agree with SameName, because std::unique removes equal names only where
    // sorting has put them side by side.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

bool ReadingBefore(const TReading& a, const TReading& b)
{
    return NameBefore(a.section, b.section) || (SameName(a.section, b.section) && NameBefore(a.key, b.key));
}

bool SameNames(const TReading& a, const TReading& b)
{
    return SameName(a.section, b.section) && SameName(a.key, b.key);
}

// Every section and key that reads as something, in ReadingBefore order:
// sorted once instead of a read of the whole file for each name.
TReadings Readings(std::string_view bytes, const TLines& lines)
{
    using THeader = std::pair<std::string_view, std::size_t>;
    // The name of each section header with its line index, later cut down to the first header of
    // each name.
    std::vector<THeader> headers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == TProfileLineKind::Section)
            headers.emplace_back(lines[i].name, i);
    }
    const auto headerBefore = [](const THeader& a, const THeader& b) { return NameBefore(a.first, b.first); };
    // Stable, so that among headers of the same name the earliest in the file stays in front and
    // is the one that unique keeps.
    std::stable_sort(headers.begin(), headers.end(), headerBefore);
    headers.erase(std::unique(headers.begin(), headers.end(),
                              [](const THeader& a, const THeader& b) { return SameName(a.first, b.first); }),
                  headers.end());

    TReadings readings;
    // Empty before the first header and inside a repeated section, where keys are not reachable
    // for a reader and are skipped.
    std::optional<THeader> section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == TProfileLineKind::Section) {
            // The search always finds an entry, as the name of every section line was collected
            // above.
            const auto first =
                std::lower_bound(headers.begin(), headers.end(), THeader{lines[i].name, 0}, headerBefore);
            section = first->second == i ? std::optional<THeader>(*first) : std::nullopt;
        } else if (lines[i].kind == TProfileLineKind::Key && section) {
            const std::size_t length = lines[i].valueEnd - lines[i].valueBegin;
            readings.push_back({section->first, lines[i].name, bytes.substr(lines[i].valueBegin, length)});
        }
    }
    // Stable again: of a key given twice in its section, the first line wins.
    std::stable_sort(readings.begin(), readings.end(), ReadingBefore);
    readings.erase(std::unique(readings.begin(), readings.end(), SameNames), readings.end());
    return readings;
}

std::string StoredValueViolation(std::string_view after, const TProfileWrite& write)
{
    // A missing key gives no value, which differs even from an empty string, so writing an empty
    // value must still leave the key in the file.
    const std::optional<std::string> stored = PrivateProfile::Read(after, write.section, write.key);
    if (stored == ReadBackForm(write.value))
        return {};
    return "the key reads back as " + (stored ? "\"" + *stored + "\"" : std::string("nothing")) +
           " instead of \"" + ReadBackForm(write.value) + "\"";
}

bool ReadSame(const TReading& a, const TReading& b)
{
    // The raw comparison is a shortcut that saves building two strings; values that differ only in
    // outer blanks or one pair of quotes, such as "x" in quotes and bare, also count as the same.
    return a.value == b.value || ReadBackForm(a.value) == ReadBackForm(b.value);
}

// Walks both sorted readings side by side.
std::string OtherKeysViolation(const TReadings& before, const TReadings& after, const TProfileWrite& write)
{
    const TReading written{TrimBlanks(write.section), TrimBlanks(write.key), {}};
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
        // The smaller of the two current names is the one examined; both flags are set when the
        // names are equal, and at least one is set, so the loop moves on. With a, c before and a,
        // b, c after, b is found only in the new file, which is allowed only if b is the written
        // key. The tests for the end come before each dereference.
        const bool inOld = now == after.end() || (old != before.end() && !ReadingBefore(*now, *old));
        const bool inNew = old == before.end() || (now != after.end() && !ReadingBefore(*old, *now));
        const TReading& named = inOld ? *old : *now;
        if (!SameNames(named, written) && (!inOld || !inNew || !ReadSame(*old, *now)))
            return "[" + std::string(named.section) + "] " + std::string(named.key) +
                   " reads differently after the write";
        old += inOld ? 1 : 0;
        now += inNew ? 1 : 0;
    }
    return {};
}

// A line of the key's bare name gets '=' and the value right after it.
std::string BareLineViolation(std::string_view oldLine, std::string_view newLine, const TProfileWrite& write)
{
    const std::string_view name = TrimBlanks(oldLine.substr(0, oldLine.size() - EndingOf(oldLine).size()));
    if (!SameName(name, TrimBlanks(write.key)))
        return OtherLineChanged;
    // The name is a view into oldLine, so the distance between the pointers is the offset of its
    // end. The blanks and the ending after the name move behind the value: "  key \r\n" with the
    // value v becomes "  key=v \r\n".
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
    // For "Key = 1\n" the new line must begin with "Key =" and, by the next check, end in "\n".
    // What lies between is free here, since the value was already checked by reading it back.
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
    // The names are trimmed but the value is written as given, so the key " k " with the value "
    // v" makes "k= v" and the ending.
    const std::string keyLine = std::string(TrimBlanks(write.key)).append("=").append(write.value).append(ending);
    const std::string header = std::string("[").append(TrimBlanks(write.section)).append("]").append(ending);
    // An empty list matches neither form, so a write that merely completed the last line and added
    // no key is reported.
    const bool keyOnly = inserted.size() == 1 && inserted[0] == keyLine;
    const bool withHeader = inserted.size() == 2 && inserted[0] == header && inserted[1] == keyLine;
    return keyOnly || withHeader ? std::string() : "the inserted lines are not the key's";
}

// The ending of inserted lines: the file's first, but CRLF where a lone CR
// would merge with the LF that starts the line after.
std::string_view InsertedEnding(const TRawLines& old, std::size_t lineAfter)
{
    // Take the lines "[s]\r", "k=1\n" and "\n". A line ending in CR inserted before the last one
    // would join its LF into one CRLF, and the empty line would vanish.
    const std::string_view ending = FirstEnding(old);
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
    std::size_t sameAtEnd = 0;
    // The bound keeps the common tail from reaching into the common head. When a third "a\n" is
    // added to two equal ones, the head takes both old lines, the tail takes none, and exactly one
    // line counts as added.
    while (sameAtEnd < shorter - same && old[old.size() - 1 - sameAtEnd] == now[now.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    const TRawLines removed(old.begin() + same, old.end() - sameAtEnd);
    TRawLines added(now.begin() + same, now.end() - sameAtEnd);

    // An unchanged file is fine here, because the key is already known to read back as it should.
    if (removed.empty() && added.empty())
        return {};
    if (removed.size() > 1)
        return "more than one line of the file changed";
    if (removed.size() == 1 && added.size() == 1)
        return ReplacedLineViolation(removed[0], added[0], write);
    // The index is that of the first old line after the changed place, or the number of lines if
    // the change is at the end.
    const std::string_view ending = InsertedEnding(old, old.size() - sameAtEnd);
    if (removed.size() == 1) {
        // Only a last line without an ending may change: it gets one.
        if (!EndingOf(removed[0]).empty() || added.empty() || added[0] != std::string(removed[0]).append(ending))
            return OtherLineChanged;
        // The completed last line is dropped so that just the inserted ones are compared. Writing
        // k=v to the file "[s]" gives "[s]\r\n" and "k=v\r\n", of which the second remains.
        added.erase(added.begin());
    }
    return InsertedLinesViolation(added, write, ending);
}

// Wine reads the first line of the section that names the key, with '='
// or without; after a write that must be one with the value.
std::string BareLineFirstViolation(const TLines& after, const TProfileWrite& write)
{
    std::optional<std::string_view> section;
    for (const TProfileLine& line : after) {
        if (line.kind == TProfileLineKind::Section) {
            // A header that follows the first section of that name ends the search, so a later
            // section of the same name is not looked at.
            if (section && SameName(*section, TrimBlanks(write.section)))
                break;
            section = line.name;
            continue;
        }
        const bool namesKey = (line.kind == TProfileLineKind::Key || line.kind == TProfileLineKind::Other) &&
                              SameName(line.name, TrimBlanks(write.key));
        // The first line that names the key decides, and a later one is not looked at.
        if (namesKey && section && SameName(*section, TrimBlanks(write.section)))
            return line.kind == TProfileLineKind::Key ? ""
                                                      : "a bare line of the key's name comes before its value";
    }
    return {};
}

std::string RepeatViolation(std::string_view after, const TProfileWrite& write)
{
    // A value such as "x" in quotes reads back without them, so it does not come back byte for
    // byte and the rule does not apply to it.
    if (ReadBackForm(write.value) != write.value ||
        PrivateProfile::Write(after, write.section, write.key, write.value) == std::string(after))
        return {};
    return "writing the same value again changed the file";
}

std::string OtherCasePadded(std::string_view name)
{
    // Swaps the case both ways, so that names of either case really change: "Ab" becomes "aB"
    // between blanks and tabs. Bytes other than ASCII letters stay.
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
    result.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const bool cr = bytes[at] == '\r';
        result += cr ? '\n' : bytes[at];
        // Skips the LF of a CRLF, which would otherwise add an empty line: "a\r\nb\rc" becomes
        // "a\nb\nc".
        at += cr && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 1 : 0;
    }
    return result;
}

} // namespace

std::string ReadBackForm(std::string_view value)
{
    const std::string_view trimmed = TrimBlanks(value);
    // A lone quote is both first and last character, so without the size test it would pass as a
    // pair and size() - 2 would wrap round. Blanks inside the quotes stay, and of two nested pairs
    // only the outer one goes.
    if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
        trimmed.back() == trimmed.front())
        return std::string(trimmed.substr(1, trimmed.size() - 2));
    return std::string(trimmed);
}

std::string WriteViolation(std::string_view before, const TProfileWrite& write,
                           const std::optional<std::string>& after)
{
    // Settled before anything else, as the checks below take the written key to be a single line.
    if (HasLineBreak(write.value))
        return after ? "a value with a line break was written" : "";
    if (!after)
        return IsPlainWrite(write) ? "a plain write was refused" : "";
    std::string violation = StoredValueViolation(*after, write);
    // Split once and used twice, for the readings and for the search for a bare line.
    const TLines afterLines = SplitProfileLines(*after);
    if (violation.empty())
        violation =
            OtherKeysViolation(Readings(before, SplitProfileLines(before)), Readings(*after, afterLines), write);
    if (violation.empty())
        violation = LinesViolation(before, *after, write);
    if (violation.empty())
        violation = BareLineFirstViolation(afterLines, write);
    if (violation.empty())
        violation = RepeatViolation(*after, write);
    return violation;
}

std::string ReadViolation(std::string_view bytes, std::string_view section, std::string_view key)
{
    const std::optional<std::string> value = PrivateProfile::Read(bytes, section, key);
    if (PrivateProfile::Read(bytes, OtherCasePadded(section), OtherCasePadded(key)) != value)
        return "the case of the names or blanks around them changed the result";
    // A file that already has the mark is left out, because a second one would be part of its
    // first line.
    if (bytes.substr(0, ByteOrderMark.size()) != ByteOrderMark &&
        PrivateProfile::Read(std::string(ByteOrderMark).append(bytes), section, key) != value)
        return "a byte-order mark in front changed the result";
    if (PrivateProfile::Read(WithLfEndings(bytes), section, key) != value)
        return "the kind of line endings changed the result";
    return {};
}
