/*
 * Keeps the control key between runs; reading gives a well-formed key or an empty string, while a
 * failed write is thrown.
 */
#include "remote/RemoteKeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // A folder that does not exist yet counts as not shared, so a first run can go on to create
    // it.
    return folder.isSymLink() || (folder.isDir() && !IsPrivateFolder(folder.absoluteFilePath()));
}

std::string ReadKeptRemoteKey(const QString& path)
{
    if (IsRemoteKeyFolderShared(path))
        return {};
    const std::optional<QByteArray> bytes = ReadPrivateFile(path, MaxKeyFileBytes);
    // Trimming drops the line end that KeepRemoteKey adds, which IsRemoteKey would reject as a
    // 33rd character.
    const std::string key = bytes ? bytes->trimmed().toStdString() : std::string();
    return IsRemoteKey(key) ? key : std::string();
}

void KeepRemoteKey(const QString& path, const std::string& key)
{
    if (!WritePrivateFile(path, QByteArray::fromStdString(key + '\n')))
        throw ERemoteKeyWriteError(QDir::toNativeSeparators(path).toStdString());
}
