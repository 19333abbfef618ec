#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class TProfileLineKind { Blank, Comment, Section, Key, Other };

// One line of an INI file, as offsets into the file's bytes. A line of the
// Other kind names what a key without '=' would be named: its whole text.
struct TProfileLine {
    TProfileLineKind kind;
    std::string_view name;  // section or key name, trimmed
    std::size_t valueBegin; // value of a key line, trimmed, quotes kept;
    std::size_t valueEnd;   // on an Other line, both where its name ends
    std::size_t textEnd;    // where the line ending starts
    std::size_t next;       // where the following line starts
};

// Every line of the file in order, blank ones included; a leading UTF-8
// byte-order mark belongs to no line.
std::vector<TProfileLine> SplitProfileLines(std::string_view bytes);

// Without the spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Names compare without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);
