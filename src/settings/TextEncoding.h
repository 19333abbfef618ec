#pragma once

#include <string>
#include <string_view>

// The encodings config.ini comes in: a value in UTF-8 from this program or
// in GB18030, the superset of the code page of a Chinese Windows (936, GBK),
// from the original one; a whole file in UTF-16LE from Notepad's "Unicode".
enum class TTextEncoding { Utf8, Gb18030, Utf16Le };

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The bytes, taken in the encoding, as UTF-8 text; a byte that starts no
// character there, or a character cut off at the end, becomes U+FFFD.
std::string DecodeToUtf8(std::string_view bytes, TTextEncoding encoding);

// Well-formed UTF-8 text in the encoding; both cover every character.
std::string EncodeFromUtf8(std::string_view text, TTextEncoding encoding);
