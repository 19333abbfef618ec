#pragma once

#include <string>

// The secret of the control page: 128 bits from the system's random source,
// as 32 lowercase hex digits.
std::string MakeRemoteKey();

// Whether text has the form MakeRemoteKey() gives.
bool IsRemoteKey(const std::string& text);

// Compares in a time that does not depend on where the texts differ.
bool SameKey(const std::string& expected, const std::string& given);
