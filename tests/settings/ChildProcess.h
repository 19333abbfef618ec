#pragma once

// A piece of a test run in a child process: as an ordinary user, with
// system calls taken away, or where it might hang or take much memory.

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/types.h>

// nobody and nogroup on Debian: the ordinary user of the tests run as root.
inline constexpr uid_t UnprivilegedId = 65534;

enum class TTestUser { Invoker, Unprivileged };

struct TChildRun {
    bool finished = false; // false: killed after the timeout
    bool passed = false;   // every expectation inside held
    long peakMemoryKiB = 0;
};

// Runs body in a forked child: as uid/gid 65534 for an unprivileged run
// when the tests run as root (else as the invoker, who is unprivileged
// then). Failed expectations inside are printed by the child.
TChildRun RunInChild(TTestUser user, const std::function<void()>& body,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Whether the child runs with root's rights.
bool RunsAsRoot(TTestUser user);

// Makes the path the user's own, so that the child can use it.
void HandTo(TTestUser user, const std::filesystem::path& path);
