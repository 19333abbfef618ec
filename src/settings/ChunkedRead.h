#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Fills the buffer with the next bytes of a file: how many (0 at its end),
// or nothing when the read failed.
using TReadChunk = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// Every byte up to the end; nothing when a read fails on the way, which is
// no end of the file, or when the bytes grow past `limit`.
std::optional<std::string> ReadAllChunks(const TReadChunk& readChunk, std::size_t limit);
