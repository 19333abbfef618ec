#pragma once

#include <string>
#include <vector>

// A Wine prefix of the tests' own, dressed as a Chinese Windows (ANSI code
// page 936).
class TWinePrefix {
public:
    // Empty when Wine can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // The one prefix of this test program, made on first use on the given X
    // display: Wine's desktop process, started then, stays on it.
    static const TWinePrefix& Shared(const std::string& display);

    // NAME=value entries that run a program in this prefix.
    std::vector<std::string> Environment() const;
    const std::string& Path() const { return path_; }
    // %LOCALAPPDATA% of the prefix's user, as a Linux path.
    std::string LocalAppData() const;
    // Ends every Windows process of the prefix and its server: Wine's
    // desktop process stays on the X display it started on, and the next
    // test has another.
    void EndEverything() const;
    // A Linux path as the Windows program names it (Z:\…).
    static std::string WindowsPath(const std::string& path);

private:
    explicit TWinePrefix(const std::string& display);
    std::string path_;
};
