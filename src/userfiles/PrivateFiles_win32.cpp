#include "userfiles/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// What is made under the user's AppData folder inherits its access list,
// which lets no other user in.

bool MakePrivateFolder(const QString& path)
{
    return QDir().mkpath(path);
}

bool IsPrivateFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool IsPrivateFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

std::optional<QByteArray> ReadPrivateFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!IsPrivateFile(path) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(maxBytes);
}

bool PreparePrivateFile(const QString&)
{
    return true;
}
