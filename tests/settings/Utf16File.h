#pragma once

#include <string>
#include <string_view>

// The text as little-endian bytes, from the compiler's own UTF-16.
inline std::string LittleEndian(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A file as Notepad saves it as "Unicode": the mark FF FE, then UTF-16LE.
inline std::string Utf16File(std::u16string_view text)
{
    return "\xFF\xFE" + LittleEndian(text);
}
