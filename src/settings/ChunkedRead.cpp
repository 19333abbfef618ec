/*
 * Gathers a file in 16 KiB pieces through the caller's read function, giving nothing rather than
 * part of it.
 */
#include "settings/ChunkedRead.h"

namespace {

constexpr std::size_t ChunkBytes = std::size_t{16} * 1024;

} // namespace

std::optional<std::string> ReadAllChunks(const TReadChunk& readChunk, std::size_t limit)
{
    std::string bytes;
    for (;;) {
        char chunk[ChunkBytes];
        const std::optional<std::size_t> got = readChunk(chunk, sizeof chunk);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return bytes;
        bytes.append(chunk, *got);
        // Tested after appending, so bytes exceeds the limit by one chunk at most.
        if (bytes.size() > limit)
            return std::nullopt;
    }
}
