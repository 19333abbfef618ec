/*
 * Runs the programs of a test session under one user, with folders and an environment apart from
 * the test's own. The constructor settles the user and hands over both folders; Run goes through
 * Spawn, which merges the environment and lets Command put setpriv in front when the user differs
 * from the test's.
 */
#include "WaylandUser.h"

#include <cerrno>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// nobody, as Debian has it.
constexpr uid_t UnprivilegedId = 65534;

} // namespace

TWaylandUser::TWaylandUser()
    : uid_(geteuid() == 0 ? UnprivilegedId : geteuid()), gid_(geteuid() == 0 ? UnprivilegedId : getegid())
{
    // Needs uid_ and gid_, which are declared, and so set, before the folders. A folder made by
    // root would otherwise stay closed to nobody.
    Own(runtime_.Path());
    Own(home_.Path());
}

std::vector<std::string> TWaylandUser::Environment() const
{
    // The empty entries hide the desktop the test was started from, so a program cannot connect to
    // it by accident.
    return {"XDG_RUNTIME_DIR=" + runtime_.Path().string(),
            "HOME=" + home_.Path().string(),
            "DISPLAY=",
            "WAYLAND_DISPLAY=",
            "XDG_SESSION_TYPE=wayland",
            "XDG_CURRENT_DESKTOP=",
            "DBUS_SESSION_BUS_ADDRESS="};
}

std::vector<std::string> TWaylandUser::Command(const std::vector<std::string>& argv) const
{
    if (uid_ == geteuid())
        return argv;
    // Root's extra groups are dropped as well. The "--" ends setpriv's own options, so that those
    // in argv, such as weston's --backend, reach the program.
    std::vector<std::string> command = {"setpriv", "--reuid=" + std::to_string(uid_),
                                        "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

pid_t TWaylandUser::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          const std::string& outputFile, const fs::path& workingFolder) const
{
    // The defaults come first, so the DISPLAY given for Weston follows the empty one.
    std::vector<std::string> merged = Environment();
    merged.insert(merged.end(), environment.begin(), environment.end());
    return ::Spawn(Command(argv),
                   {merged, (workingFolder.empty() ? home_.Path() : workingFolder).string(), outputFile});
}

bool TWaylandUser::Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       std::chrono::milliseconds timeout) const
{
    const pid_t pid = Spawn(argv, environment);
    if (pid == 0)
        return false;
    const std::optional<int> status = WaitForExit(pid, timeout);
    if (!status) {
        // A program that overran its time is ended here, so none is left running behind the test.
        Stop(pid, std::chrono::seconds(1));
        return false;
    }
    // Death by a signal counts as failure, like an exit code other than 0.
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void TWaylandUser::Own(const fs::path& folder) const
{
    if (uid_ == geteuid())
        return;
    // The folders are the test's own, made just now: nothing in them is a
    // link to elsewhere.
    if (lchown(folder.c_str(), uid_, gid_) != 0)
        throw fs::filesystem_error("cannot give the folder to the session's user", folder,
                                   std::error_code(errno, std::generic_category()));
    // lchown changes a link itself, not what it points to.
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (lchown(entry.path().c_str(), uid_, gid_) != 0)
                throw fs::filesystem_error("cannot give a file to the session's user", entry.path(),
                                           std::error_code(errno, std::generic_category()));
}

std::string TWaylandUser::WaylandSocket() const
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime_.Path(), ignored)) {
        const std::string name = entry.path().filename().string();
        // The socket check passes over the lock file beside it, such as wayland-0.lock.
        if (name.rfind("wayland-", 0) == 0 && entry.is_socket(ignored))
            return name;
    }
    return {};
}
