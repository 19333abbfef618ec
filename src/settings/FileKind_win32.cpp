/*
 * Sorts a path by its attributes alone, without opening it.
 */
#include "settings/FileKind.h"

#include <windows.h>

TFileKind FileKindAt(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileKind::Missing
                                                                              : TFileKind::Other;
    }
    // Only the directory bit is tested, so a caller that needs a disk file must check its handle
    // too.
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? TFileKind::Other : TFileKind::Regular;
}
