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

// Hidden, archive and the like carry over (a read-only file is refused
// before it gets here).
void TakeOverAttributes(const std::string& path, const char* temporary)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(temporary, attributes);
}

bool MarkedReadOnly(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool MoveOver(const char* temporary, const std::string& path)
{
    return MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The temporary, holding the bytes, takes the file's place; it is gone
// afterwards unless it holds the only copy of them.
bool PutInPlace(const char* temporary, const std::string& path, std::string_view bytes)
{
    // Unlike a move, the replace keeps the old file's access list, so that
    // its owner may still write it after another user did.
    if (ReplaceFileA(path.c_str(), temporary, nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr))
        return true;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
        // Deleted since it was read: the write recreates it.
        if (MoveOver(temporary, path))
            return true;
        break;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        // The old file is gone already.
        return MoveOver(temporary, path);
    default:
        // What the replace could not keep, a write in place does; a file
        // the user may not write refuses that too, and one marked read-only
        // is never written, also where the system would let an
        // administrator.
        DeleteFileA(temporary);
        return !MarkedReadOnly(path) && WriteAndFlush(path.c_str(), OPEN_EXISTING, bytes);
    }
    DeleteFileA(temporary);
    return false;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    // Windows refuses to replace a read-only file, Wine does not: ask.
    if (MarkedReadOnly(path))
        return false;
    char temporary[MAX_PATH];
    if (GetTempFileNameA(FolderOf(path).c_str(), TemporaryPrefix, 0, temporary) == 0) {
        // A folder that takes no new files: the file itself takes the bytes.
        return GetLastError() == ERROR_ACCESS_DENIED && WriteAndFlush(path.c_str(), OPEN_EXISTING, bytes);
    }
    if (!WriteAndFlush(temporary, CREATE_ALWAYS, bytes)) {
        DeleteFileA(temporary);
        return false;
    }
    TakeOverAttributes(path, temporary);
    return PutInPlace(temporary, path, bytes);
}
