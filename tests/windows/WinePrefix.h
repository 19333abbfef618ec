#pragma once

#include <string>
#include <vector>

// A Wine prefix of the tests' own, dressed as a Chinese Windows (ANSI code
// page 936), with a persistent wineserver so that each start is quick.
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
    // A Linux path as the Windows program names it (Z:\…).
    static std::string WindowsPath(const std::string& path);

private:
    explicit TWinePrefix(const std::string& display);
    std::string path_;
};
