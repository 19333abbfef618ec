#pragma once

#include <stdexcept>
#include <string>

// A text that should hold a whole number does not.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& offendingText)
        : std::runtime_error("'" + offendingText + "' is not a valid integer value")
    {
    }
};
