/*
 * Reads a whole file through one descriptor: the kind is checked by name before the open and again
 * on the descriptor, which then feeds ReadAllChunks.
 */
#include "settings/FileRead.h"

#include "settings/ChunkedRead.h"
#include "settings/FileKind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::size_t> ReadChunk(int file, char* buffer, std::size_t size)
{
    // A read cut short by a signal is tried again; zero bytes pass on as a size, not as a failure.
    for (;;) {
        const ssize_t got = read(file, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

std::optional<std::string> ReadOpened(int file, std::size_t limit)
{
    // What was looked at before opening may have been swapped since.
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) > limit)
        return std::nullopt;
    return ReadAllChunks([file](char* buffer, std::size_t size) { return ReadChunk(file, buffer, size); }, limit);
}

} // namespace

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t limit)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return std::nullopt;
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO took the name after the check.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<std::string> bytes = ReadOpened(file, limit);
    close(file);
    return bytes;
}
