/*
 * Judges privacy by owner and mode bits, and makes new folders and files with owner-only
 * permissions from the start. Reading opens first and then checks the open descriptor, while
 * preparing checks the name and replaces what fails the check.
 */
#include "userfiles/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    // A folder already there is taken as it is, its mode unchanged.
    if (folder.isDir())
        return true;
    const QString parent = folder.absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent == folder.absoluteFilePath())
        return false;
    // mkdir makes one level, so the parent comes first. It also fails when another process has
    // just made the folder, which the second look counts as success.
    return MakePrivateFolder(parent) &&
           (QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir());
}

namespace {

bool IsPrivate(const struct stat& status)
{
    // 0600 passes; 0640 leaves 0040 under the mask and fails.
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}

bool IsPrivateFile(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && IsPrivate(status);
}

bool IsPrivateFolder(const QString& path)
{
    struct stat status {};
    // Others may list the folder but not change it: 0755 passes, 0775 fails.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<QByteArray> ReadPrivateFile(const QString& path, qint64 maxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the check below then
    // turns the pipe away.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> bytes;
    // Checked on what was opened: the name may have changed meanwhile.
    if (fstat(fd, &status) == 0 && IsPrivate(status)) {
        // A file longer than maxBytes comes back cut to that length, without an error.
        QByteArray read(maxBytes, Qt::Uninitialized);
        const ssize_t count = ::read(fd, read.data(), static_cast<std::size_t>(maxBytes));
        if (count >= 0)
            bytes = read.left(count);
    }
    close(fd);
    return bytes;
}

bool PreparePrivateFile(const QString& path)
{
    if (IsPrivateFile(path))
        return true;
    // What others could read, or someone else owns, is spent: it goes.
    QFile::remove(path);
    QFile file(path);
    // NewOnly fails if the name is still taken, so nothing left there is reused.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}
