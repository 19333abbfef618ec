/*
 * Finds the program's folder by following the link /proc/self/exe.
 */
#include "settings/ExecutablePath.h"

#include <filesystem>
#include <system_error>

std::string ExecutableDirectory()
{
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error)
        return {};
    // The slash is kept: "/opt/app/run" gives "/opt/app/".
    return path.substr(0, path.rfind('/') + 1);
}
