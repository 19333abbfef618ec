#include "remote/RemoteKeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "remote/PrivateFiles.h"
#include "remote/RemoteKey.h"

namespace {
// A key and a line end, with room for blanks an editor may add.
constexpr qint64 MaxKeyFileBytes = 256;
}

QString RemoteKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/remote-key");
}

bool IsRemoteKeyFolderShared(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isSymLink() || (folder.isDir() && !IsPrivateFolder(folder.absoluteFilePath()));
}

std::string ReadKeptRemoteKey(const QString& path)
{
    if (IsRemoteKeyFolderShared(path))
        return {};
    const std::optional<QByteArray> bytes = ReadPrivateFile(path, MaxKeyFileBytes);
    const std::string key = bytes ? bytes->trimmed().toStdString() : std::string();
    return IsRemoteKey(key) ? key : std::string();
}

void KeepRemoteKey(const QString& path, const std::string& key)
{
    const QByteArray bytes = QByteArray::fromStdString(key + '\n');
    QSaveFile file(path);
    // Qt 6.4's commit() takes a failed flush (a full disk) for success.
    const bool kept = MakePrivateFolder(QFileInfo(path).absolutePath()) && PreparePrivateFile(path) &&
                      file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
                      file.commit();
    if (!kept)
        throw ERemoteKeyWriteError(QDir::toNativeSeparators(path).toStdString());
}
