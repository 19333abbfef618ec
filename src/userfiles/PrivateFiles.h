#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Files for secrets, that no other user of the machine may read: on POSIX
// mode 0600 in folders made 0700; on Windows the user's own AppData
// folders, which are private already.

// Makes the folder and whatever parents are missing; true when it is there.
bool MakePrivateFolder(const QString& path);

// Whether path is a regular file of this user that no one else may open;
// a symbolic link never is.
bool IsPrivateFile(const QString& path);

// Whether path is a folder of this user that no one else may write to, so
// that no one else can swap the files in it; a symbolic link never is.
bool IsPrivateFolder(const QString& path);

// Whether the folder of the file at path is a symbolic link, or a folder
// someone else may write to (and so swap the file): such a file is neither
// read nor written. A folder not made yet is not shared.
bool IsInSharedFolder(const QString& path);

// Up to maxBytes of a private file, read without following a symbolic
// link; nothing when the file is not private.
std::optional<QByteArray> ReadPrivateFile(const QString& path, qint64 maxBytes);

// Leaves a private file at path: the one there when it is private, else a
// new empty one. A save file takes over the permissions of the file it
// replaces, so its first byte is already private.
bool PreparePrivateFile(const QString& path);

// Replaces the private file at path by the bytes in one step, making its
// folder when missing; false when that could not be done.
bool WritePrivateFile(const QString& path, const QByteArray& bytes);
