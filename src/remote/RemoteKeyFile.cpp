/*
 * Stores the control key as one line of text and reads it back; anything but a well-formed key in
 * an acceptable file reads as an empty key, on which ReadRemoteOptions makes a new one.
 */
#include "remote/RemoteKeyFile.h"

#include <QDir>
#include <QStandardPaths>

#include "remote/RemoteKey.h"
#include "userfiles/PrivateFiles.h"

namespace {
// A key and a line end, with room for blanks an editor may add.
constexpr qint64 MaxKeyFileBytes = 256;
}

QString RemoteKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/remote-key");
}

std::string ReadKeptRemoteKey(const QString& path)
{
    if (IsInSharedFolder(path))
        return {};
    // Trimming takes off the line end KeepRemoteKey writes; what is left must have a key's form.
    const std::optional<QByteArray> bytes = ReadPrivateFile(path, MaxKeyFileBytes);
    const std::string key = bytes ? bytes->trimmed().toStdString() : std::string();
    return IsRemoteKey(key) ? key : std::string();
}

void KeepRemoteKey(const QString& path, const std::string& key)
{
    if (!WritePrivateFile(path, QByteArray::fromStdString(key + '\n')))
        throw ERemoteKeyWriteError(QDir::toNativeSeparators(path).toStdString());
}
