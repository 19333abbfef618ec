#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of Windows' private-profile functions over the bytes of an INI
// file, so that every platform reads and writes config.ini alike. The bytes
// are single-byte text: ProfileFile.h brings a UTF-16 file to UTF-8 first.
namespace PrivateProfile {

// The value under section and key, or nothing when either is missing.
std::optional<std::string> Read(std::string_view bytes, std::string_view section, std::string_view key);

// The file's bytes with the value stored under section and key; every other
// byte stays. Nothing when the names or the value cannot be stored so that
// they read back: a line break anywhere, or a key that would read as
// another key, a comment or a section header.
std::optional<std::string> Write(std::string_view bytes, std::string_view section, std::string_view key,
                                 std::string_view value);

} // namespace PrivateProfile
