#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Whole numbers as the user types them: leading blanks, an optional sign,
// decimal digits, within the signed 32-bit range. Nothing else.
std::optional<std::int32_t> TryParseInteger(const std::string& text);

// As TryParseInteger, but throws EConvertError naming the text.
std::int32_t ParseInteger(const std::string& text);

// Keeps the last whole number a text field held, so a field that is
// momentarily empty or mistyped does not disturb whoever reads it.
class TWholeNumberField {
public:
    explicit TWholeNumberField(std::int32_t initial) : value_(initial) {}
    void Update(const std::string& text);
    std::int32_t Value() const { return value_; }

private:
    std::int32_t value_;
};
