#include "FileRead.h"

#include "FileKind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t ChunkBytes = 16 * 1024;

std::optional<std::string> ReadOpened(int file, std::size_t limit)
{
    // What was looked at before opening may have been swapped since.
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) > limit)
        return std::nullopt;
    std::string bytes;
    for (;;) {
        char chunk[ChunkBytes];
        const ssize_t got = read(file, chunk, sizeof chunk);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t limit)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return std::nullopt;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<std::string> bytes = ReadOpened(file, limit);
    close(file);
    return bytes;
}
