#pragma once

// A tool of the tests run as root or as an ordinary user (nobody) whose
// home is a folder of their own: for the rules of files only their user may
// read, checked on disk by owner and mode.

#include <filesystem>
#include <string>

#include <sys/types.h>

#include "Files.h"

struct TOnDisk {
    unsigned mode = 0; // the permission bits
    uid_t owner = 0;
};

// What lstat says of path; zeros when there is nothing.
TOnDisk OnDisk(const std::filesystem::path& path);

class TRunAsUser {
public:
    static constexpr uid_t Nobody = 65534;

    // tool: the program to run; copied where the user can reach it (the
    // checkout may sit in a folder only its owner may enter, root's home).
    TRunAsUser(bool asNobody, const std::filesystem::path& tool);

    uid_t User() const { return asNobody_ ? Nobody : 0; }
    // The other of the two: someone else, to the user.
    uid_t OtherUser() const { return asNobody_ ? 0 : Nobody; }
    const std::filesystem::path& Home() const { return home_.Path(); }
    // A folder anyone may use, for the test's own files.
    const std::filesystem::path& Shared() const { return shared_.Path(); }

    // Makes the folder (and its parents) the user's with this mode.
    void MakeFolder(const std::filesystem::path& path, mode_t mode) const;

    // What the tool printed, run by sh as the user with HOME their home:
    // shellPrefix comes first (umask, ulimit …), then environment (NAME=value
    // words), then the tool and its arguments as sh reads them.
    std::string Run(const std::string& arguments, const std::string& shellPrefix = "",
                    const std::string& environment = "") const;

private:
    bool asNobody_;
    TTempFolder shared_;
    TTempFolder home_;
    std::filesystem::path tool_;
};
