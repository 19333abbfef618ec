#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The bytes of the regular file at path, or nothing when it is something
// else (a FIFO or a device is never opened, so nothing blocks), larger
// than `limit` bytes, or when a read fails part way.
std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t limit);
