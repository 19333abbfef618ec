#pragma once

#include <QString>
#include <optional>

#include "recovery/CountRecord.h"

// count-state in the user's configuration folder of the application, beside
// remote-key (~/.config/kelvo-timer on Linux, %LOCALAPPDATA%\kelvo-timer on
// Windows); needs the application's name set.
QString CountStatePath();

// The record in the file at path; nothing when there is no file, it is not
// this user's own (a symbolic link, someone else's, open to others, in a
// folder others may write to) or is no record.
std::optional<TCountRecord> ReadCountState(const QString& path);

// Replaces the file at path in one step, private from its first byte,
// making its folder when missing; a file that was ignored goes. False when
// that could not be done or the folder is shared.
bool KeepCountState(const QString& path, const TCountRecord& record);

// True when no file is left at path.
bool RemoveCountState(const QString& path);
