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
    // A refusal that says more than "no number", in words of its own.
    static EConvertError Saying(const std::string& message) { return EConvertError(message, TOwnWords{}); }

private:
    struct TOwnWords {};
    EConvertError(const std::string& message, TOwnWords) : std::runtime_error(message) {}
};
