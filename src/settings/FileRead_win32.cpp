/*
 * Reads a whole file through one handle: the path's attributes are checked before the open, type
 * and size on the handle after it, and ReadAllChunks then pulls the bytes.
 */
#include "settings/FileRead.h"

#include "settings/ChunkedRead.h"
#include "settings/FileKind.h"

#include <windows.h>

namespace {

std::optional<std::size_t> ReadChunk(HANDLE file, char* buffer, std::size_t size)
{
    DWORD got = 0;
    // At the end of the file the call succeeds with got at zero, so the end and a failure stay
    // apart.
    if (!ReadFile(file, buffer, static_cast<DWORD>(size), &got, nullptr))
        return std::nullopt;
    return got;
}

std::optional<std::string> ReadOpened(HANDLE file, std::size_t limit)
{
    // What was looked at before opening may have been swapped since.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
        static_cast<unsigned long long>(size.QuadPart) > limit)
        return std::nullopt;
    return ReadAllChunks([file](char* buffer, std::size_t bytes) { return ReadChunk(file, buffer, bytes); },
                         limit);
}

} // namespace

std::optional<std::string> ReadFileWithin(const std::string& path, std::size_t limit)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return std::nullopt;
    // Sharing everything lets the open succeed while another program holds the file open for
    // writing or deletion.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> bytes = ReadOpened(file, limit);
    CloseHandle(file);
    return bytes;
}
