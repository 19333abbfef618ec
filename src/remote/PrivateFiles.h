#pragma once

#include <QString>

// Files for secrets, that no other user of the machine may read: on POSIX
// mode 0600 in folders made 0700; on Windows the user's own AppData
// folders, which are private already.

// Makes the folder and whatever parents are missing; true when it is there.
bool MakePrivateFolder(const QString& path);

// Whether path is a regular file of this user that no one else may open.
bool IsPrivateFile(const QString& path);

// Leaves a private file at path: the one there when it is private, else a
// new empty one. A save file takes over the permissions of the file it
// replaces, so its first byte is already private.
bool PreparePrivateFile(const QString& path);
