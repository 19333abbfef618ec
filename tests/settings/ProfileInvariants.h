#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TProfileWrite {
    std::string section;
    std::string key;
    std::string value;
};

// What a written value reads back as: without the blanks at its ends and
// then without one matching pair of double or single quotes around it. A
// value without a line break comes back byte for byte exactly when this
// leaves it as it is.
std::string ReadBackForm(std::string_view value);

// The first rule that `after` breaks as the outcome of `write` on the file
// `before` (nothing when the write was refused); empty when it keeps them
// all: a value with a line break is refused and any other plain write is
// not, the key reads back as ReadBackForm(value), every other section and
// key reads as before, the lines around the written one stay byte for byte
// (a bare line of the key's name may take '=' and the value), and writing
// a value that comes back byte for byte once more changes nothing.
std::string WriteViolation(std::string_view before, const TProfileWrite& write,
                           const std::optional<std::string>& after);

// The first rule that reading section and key from the file breaks; empty
// when none: the result does not depend on the case of the names, blanks
// around them, a byte-order mark added in front, or the kind of line endings.
std::string ReadViolation(std::string_view bytes, std::string_view section, std::string_view key);
