#pragma once

#include <optional>
#include <string>
#include <string_view>

// The private-profile rules over config.ini's bytes in the file's own
// encoding. A file that starts with the UTF-16LE byte-order mark, as
// Notepad's "Unicode" saves it, holds UTF-16LE text throughout: its values
// read as UTF-8, and a write keeps the mark and every other character, in
// UTF-16LE. Any other file is taken byte for byte.
namespace ProfileFile {

// The value under section and key, or nothing when either is missing.
std::optional<std::string> Read(std::string_view file, std::string_view section, std::string_view key);

// The file with the value stored under section and key; nothing when the
// private-profile rules refuse it, or when a UTF-16LE file holds what is no
// UTF-16 and would not be kept. A value for a UTF-16LE file that is not
// UTF-8 came from a Chinese Windows, in GB18030.
std::optional<std::string> Write(std::string_view file, std::string_view section, std::string_view key,
                                 std::string_view value);

} // namespace ProfileFile
