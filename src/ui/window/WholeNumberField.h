#pragma once

#include <cstdint>
#include <string>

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
