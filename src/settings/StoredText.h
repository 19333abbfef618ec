#pragma once

#include "settings/TextEncoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A value of config.ini as text: its bytes, the encoding they are in and
// the UTF-8 text they say.
struct TStoredText {
    std::string bytes;
    TTextEncoding encoding;
    std::string text;
};

// A value that is not UTF-8 came from a Chinese Windows and is read as
// GB18030. The text says the first `limit` bytes; the encoding is told from
// the whole value, so that a character cut in two does not change it.
TStoredText ReadStoredText(std::string_view value, std::size_t limit);

// The bytes that store `text` in place of `previous`: the value's own bytes,
// whole, when the text is unchanged. A changed text keeps the previous
// encoding while every character has a one- or two-byte form there, that is
// one that code page 936 has too; GB18030's four-byte forms would be no
// character on the Chinese Windows either, so such a text, and a new
// value, are UTF-8, as every file this program makes.
std::string StoredBytesFor(const std::string& text, const std::optional<TStoredText>& previous);
