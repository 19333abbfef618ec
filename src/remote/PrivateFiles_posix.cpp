/*
 * Makes folders and files that only their owner may open, and checks the type, owner and mode of
 * files already there.
 */
#include "remote/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    const QString parent = folder.absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent == folder.absoluteFilePath())
        return false;
    // Parents come first, as mkdir makes one level; the last check accepts a folder made by
    // someone else meanwhile.
    return MakePrivateFolder(parent) &&
           (QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir());
}

bool IsPrivateFile(const QString& path)
{
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool PreparePrivateFile(const QString& path)
{
    if (IsPrivateFile(path))
        return true;
    // What others could read, or someone else owns, is spent: it goes.
    QFile::remove(path);
    QFile file(path);
    // NewOnly fails if the old file could not be removed.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}
