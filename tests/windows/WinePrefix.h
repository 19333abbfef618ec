#pragma once

#include <string>
#include <vector>

// A Wine prefix of the tests' own, dressed as a Chinese Windows (ANSI code
// page 936), with a persistent wineserver so that each start is quick.
class TWinePrefix {
public:
    // Empty when Wine can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // The one prefix of this test program, made on first use.
    static const TWinePrefix& Shared();

    // NAME=value entries that run a program in this prefix.
    std::vector<std::string> Environment() const;
    const std::string& Path() const { return path_; }
    // A Linux path as the Windows program names it (Z:\…).
    static std::string WindowsPath(const std::string& path);

private:
    TWinePrefix();
    std::string path_;
};
