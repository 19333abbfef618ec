/*
 * Classifies what stat finds after following links, so a link counts as the file it leads to.
 */
#include "settings/FileKind.h"

#include <cerrno>
#include <sys/stat.h>

TFileKind FileKindAt(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TFileKind::Missing : TFileKind::Other;
    return S_ISREG(status.st_mode) ? TFileKind::Regular : TFileKind::Other;
}
