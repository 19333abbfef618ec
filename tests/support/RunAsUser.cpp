/*
 * Runs a copied tool through sh as uid 65534 or as the process's own user, in folders the
 * constructor prepares, and reads or sets owners and modes on disk.
 */
#include "RunAsUser.h"

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "Processes.h"

namespace fs = std::filesystem;

TOnDisk OnDisk(const fs::path& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return {};
    // The mask drops the file type but keeps setuid, setgid and sticky: 0100600 becomes 0600.
    return {static_cast<unsigned>(status.st_mode & 07777), status.st_uid};
}

// shared_ is declared before tool_, so its path exists when tool_ is built from it.
TRunAsUser::TRunAsUser(bool asNobody, const fs::path& tool) : asNobody_(asNobody), tool_(shared_ / tool.filename())
{
    fs::permissions(shared_.Path(), fs::perms::all);
    if (asNobody && chown(home_.Path().c_str(), Nobody, Nobody) != 0)
        throw std::runtime_error("cannot give " + home_.Path().string() + " to nobody");
    fs::copy_file(tool, tool_);
    fs::permissions(tool_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

void TRunAsUser::MakeFolder(const fs::path& path, mode_t mode) const
{
    fs::create_directories(path);
    // chmod is not cut by the umask, as the mode at creation is.
    if (chmod(path.c_str(), mode) != 0 || chown(path.c_str(), User(), User()) != 0)
        throw std::runtime_error("cannot make " + path.string() + " the user's");
}

std::string TRunAsUser::Run(const std::string& arguments, const std::string& shellPrefix,
                            const std::string& environment) const
{
    const std::string asUser = asNobody_ ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // Two shells read this: the outer one expands $ inside the double quotes before the inner sh
    // starts.
    return RunCommand(asUser + "sh -c \"" + shellPrefix + "HOME='" + Home().string() + "' " + environment + " '" +
                      tool_.string() + "' " + arguments + "\"");
}
