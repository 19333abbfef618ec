#include "settings/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stale temporary of an earlier run with the same process id may be in
// the way; a few more names get past it.
constexpr int NameAttempts = 100;
// A file created afresh gets what the umask allows, like any new file.
constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;
constexpr mode_t WriteBits = 0222;

// A new file beside path, open for writing, and its name; -1 when none.
int CreateTemporary(const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = path + '.' + std::to_string(getpid()) + '.' + std::to_string(attempt) + ".tmp";
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Windows refuses to write a read-only file even for an administrator; a
// file without any write bit stands for one, root or not. Whom the bits do
// let write, the system asks: a rename would not, as it needs the folder's
// permission only.
bool MayWrite(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    if ((status.st_mode & WriteBits) == 0)
        return false;
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    close(file);
    return true;
}

// For a folder that takes no new files, or a file whose owner a new one
// could not keep: the file itself takes the bytes, not in one step but
// durably.
bool WriteInPlace(const std::string& path, std::string_view bytes)
{
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status {};
    const bool written = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && WriteAll(file, bytes) &&
                         ftruncate(file, static_cast<off_t>(bytes.size())) == 0 && fsync(file) == 0;
    return close(file) == 0 && written;
}

enum class TTakeOver { Done, NotAllowed, Failed };

// The new file gets the old one's owner, group and permissions, whoever
// writes it. Only root may give a file away, and an owner only to a group
// of its own; without that the rename would hand the file to the writer.
TTakeOver TakeOverOwnerAndMode(int file, const std::string& path)
{
    struct stat old {};
    struct stat fresh {};
    if (stat(path.c_str(), &old) != 0)
        return errno == ENOENT ? TTakeOver::Done : TTakeOver::Failed;
    if (fstat(file, &fresh) != 0)
        return TTakeOver::Failed;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && fchown(file, old.st_uid, old.st_gid) != 0)
        return errno == EPERM ? TTakeOver::NotAllowed : TTakeOver::Failed;
    // After the owner, since a change of owner clears the set-id bits.
    return fchmod(file, old.st_mode & PermissionBits) == 0 ? TTakeOver::Done : TTakeOver::Failed;
}

// Makes the rename itself survive a power cut; a folder that cannot be
// synced still holds the new file.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    fsync(handle);
    close(handle);
}

// A config.ini that links elsewhere stays a link: the file it names is the
// one replaced.
std::string LinkTarget(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

} // namespace

bool ReplaceFileContents(const std::string& linkOrPath, std::string_view bytes)
{
    const std::string path = LinkTarget(linkOrPath);
    if (!MayWrite(path))
        return false;
    std::string temporary;
    const int file = CreateTemporary(path, temporary);
    if (file < 0)
        return (errno == EACCES || errno == EPERM) && WriteInPlace(path, bytes);
    const TTakeOver takeOver = TakeOverOwnerAndMode(file, path);
    const bool written = takeOver == TTakeOver::Done && WriteAll(file, bytes) && fsync(file) == 0;
    const bool closed = close(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return takeOver == TTakeOver::NotAllowed && WriteInPlace(path, bytes);
    }
    SyncFolderOf(path);
    return true;
}
