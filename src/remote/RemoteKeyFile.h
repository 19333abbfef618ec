#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// The control key kept between runs, in a file only its user may read.

class ERemoteKeyWriteError : public std::runtime_error {
public:
    explicit ERemoteKeyWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

// remote-key in the user's configuration folder of the application
// (~/.config/kelvo-timer on Linux); needs the application's name set.
QString RemoteKeyPath();

// The key in the file at path; empty when there is none, the file is not
// private to this user (someone else may know it), is a symbolic link or
// lies in a shared folder.
std::string ReadKeptRemoteKey(const QString& path);

// Replaces the file at path in one step by the key, private from its first
// byte, making its folder when missing. Throws ERemoteKeyWriteError.
void KeepRemoteKey(const QString& path, const std::string& key);
