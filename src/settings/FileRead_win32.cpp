#include "FileRead.h"

#include "FileKind.h"

#include <windows.h>

namespace {

constexpr DWORD ChunkBytes = 16 * 1024;

std::optional<std::string> ReadOpened(HANDLE file, std::size_t limit)
{
    // What was looked at before opening may have been swapped since.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
        static_cast<unsigned long long>(size.QuadPart) > limit)
        return std::nullopt;
    std::string bytes;
    for (;;) {
        char chunk[ChunkBytes];
        DWORD got = 0;
        if (!ReadFile(file, chunk, ChunkBytes, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(chunk, got);
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t limit)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return std::nullopt;
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> bytes = ReadOpened(file, limit);
    CloseHandle(file);
    return bytes;
}
