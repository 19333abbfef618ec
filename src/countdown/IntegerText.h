#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Whole numbers as the user types them: leading blanks, an optional sign,
// decimal digits, within the signed 32-bit range. Nothing else.
std::optional<std::int32_t> TryParseInteger(const std::string& text);

// As TryParseInteger, but throws EConvertError naming the text.
std::int32_t ParseInteger(const std::string& text);
