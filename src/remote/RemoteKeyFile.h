#pragma once

#include <QString>
#include <string>

// The control key kept between runs, in a file only its user may read.

// remote-key in the user's configuration folder of the application
// (~/.config/kelvo-timer on Linux); needs the application's name set.
QString RemoteKeyPath();

// The key in the file at path; empty when there is none, or the file is
// not private to this user (someone else may know it).
std::string ReadKeptRemoteKey(const QString& path);

// Replaces the file at path in one step by the key, private from its first
// byte, making its folder when missing. Throws ESettingsWriteError.
void KeepRemoteKey(const QString& path, const std::string& key);
