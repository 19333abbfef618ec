/*
 * Cuts an INI file into lines and sorts each by its first character and its separators.
 * SplitProfileLines finds where a line ends, and Classify fills in its kind, name and value
 * offsets from the trimmed text. Names are views into the caller's bytes, so those must outlive
 * the lines.
 */
#include "settings/ProfileLine.h"

#include <algorithm>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view LineBreaks = "\r\n";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void Classify(std::string_view bytes, std::string_view text, TProfileLine& line)
{
    if (text.empty()) {
        line.kind = TProfileLineKind::Blank;
        return;
    }
    if (text.front() == ';') {
        line.kind = TProfileLineKind::Comment;
        return;
    }
    // The last bracket closes the header, so "[a]b]" names "a]b", and what follows it is ignored.
    // Without one, "[a=1" goes on to be a key.
    const std::size_t close = text.rfind(']');
    if (text.front() == '[' && close != std::string_view::npos && close > 0) {
        line.kind = TProfileLineKind::Section;
        line.name = TrimBlanks(text.substr(1, close - 1));
        return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        line.name = text;
        line.valueBegin = static_cast<std::size_t>(text.data() + text.size() - bytes.data());
        line.valueEnd = line.valueBegin;
        return;
    }
    // For "k = v" at the start of the file the value runs from 4 to 5.
    const std::string_view value = TrimBlanks(text.substr(equals + 1));
    line.kind = TProfileLineKind::Key;
    line.name = TrimBlanks(text.substr(0, equals));
    line.valueBegin = static_cast<std::size_t>(value.data() - bytes.data());
    line.valueEnd = line.valueBegin + value.size();
}

} // namespace

std::vector<TProfileLine> SplitProfileLines(std::string_view bytes)
{
    std::vector<TProfileLine> lines;
    std::size_t begin = bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
    while (begin < bytes.size()) {
        const std::size_t textEnd = std::min(bytes.find_first_of(LineBreaks, begin), bytes.size());
        std::size_t next = textEnd;
        // CR LF counts as one ending: "a\r\n\r\n" gives lines that start at 0 and 3, the second
        // blank.
        if (next < bytes.size())
            next += bytes.substr(next, 2) == "\r\n" ? 2 : 1;
        TProfileLine line{TProfileLineKind::Other, {}, 0, 0, textEnd, next};
        Classify(bytes, TrimBlanks(bytes.substr(begin, textEnd - begin)), line);
        lines.push_back(line);
        begin = next;
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    // The empty result still points into text, which Classify needs to compute offsets from it.
    if (first == std::string_view::npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    // Sizes go first, since std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
