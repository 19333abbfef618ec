#include "recovery/CountStateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "recovery/CountRecordText.h"
#include "userfiles/PrivateFiles.h"

namespace {
// A record is a few hundred bytes; its stages' texts make the rest.
constexpr qint64 MaxStateFileBytes = qint64{16} * 1024;
}

QString CountStatePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/count-state");
}

std::optional<TCountRecord> ReadCountState(const QString& path)
{
    if (IsInSharedFolder(path))
        return std::nullopt;
    // One byte more than a record may have tells a longer file from one that fits.
    const std::optional<QByteArray> bytes = ReadPrivateFile(path, MaxStateFileBytes + 1);
    if (!bytes || bytes->size() > MaxStateFileBytes)
        return std::nullopt;
    return ParseCountRecord(bytes->toStdString());
}

bool KeepCountState(const QString& path, const TCountRecord& record)
{
    if (IsInSharedFolder(path))
        return false;
    // The new file takes over the old one's mode: one made read-only would
    // refuse every later write of the count.
    if (IsPrivateFile(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return WritePrivateFile(path, QByteArray::fromStdString(CountRecordText(record)));
}

bool RemoveCountState(const QString& path)
{
    return QFile::remove(path) || !QFileInfo::exists(path);
}
