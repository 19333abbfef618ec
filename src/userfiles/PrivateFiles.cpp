#include <QFileInfo>
#include <QSaveFile>

#include "userfiles/PrivateFiles.h"

bool IsInSharedFolder(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isSymLink() || (folder.isDir() && !IsPrivateFolder(folder.absoluteFilePath()));
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Qt 6.4's commit() takes a failed flush (a full disk) for success.
    return MakePrivateFolder(QFileInfo(path).absolutePath()) && PreparePrivateFile(path) &&
           file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
}
