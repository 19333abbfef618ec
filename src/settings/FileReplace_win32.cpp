#include "settings/FileReplace.h"

#include <algorithm>
#include <windows.h>

namespace {

// GetTempFileNameA takes up to three characters of it.
constexpr const char* TemporaryPrefix = "cfg";

std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator + 1);
}

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The bytes become the whole file: a file opened as it is loses what lies
// beyond them.
bool WriteAndFlush(const char* name, DWORD disposition, std::string_view bytes)
{
    const HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
    return CloseHandle(file) && written;
}

bool ReadOnly(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Hidden, archive and the like carry over.
void TakeOverAttributes(const std::string& path, const char* temporary)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(temporary, attributes);
}

bool FillAndMoveOver(const char* temporary, const std::string& path, std::string_view bytes)
{
    if (!WriteAndFlush(temporary, CREATE_ALWAYS, bytes))
        return false;
    TakeOverAttributes(path, temporary);
    return MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    // Windows refuses to replace a read-only file, Wine does not: ask.
    if (ReadOnly(path))
        return false;
    char temporary[MAX_PATH];
    if (GetTempFileNameA(FolderOf(path).c_str(), TemporaryPrefix, 0, temporary) == 0) {
        // A folder that takes no new files: the file itself takes the bytes.
        return GetLastError() == ERROR_ACCESS_DENIED && WriteAndFlush(path.c_str(), OPEN_EXISTING, bytes);
    }
    if (FillAndMoveOver(temporary, path, bytes))
        return true;
    DeleteFileA(temporary);
    return false;
}
