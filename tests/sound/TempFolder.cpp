/*
 * Ties a uniquely named folder and a change of the process-wide current directory to the lifetime
 * of an object each.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

TTempFolder::TTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-sound-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the folder's real name is known only
    // after the call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a temp folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TTempFolder::~TTempFolder()
{
    // The overload with an error code does not throw for a file it cannot delete, which matters in
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TCurrentDirectory::TCurrentDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

TCurrentDirectory::~TCurrentDirectory()
{
    std::filesystem::current_path(previous_);
}
