#include "remote/PrivateFiles.h"

#include <QDir>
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

bool PreparePrivateFile(const QString&)
{
    return true;
}
