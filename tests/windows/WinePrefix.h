#pragma once

#include <string>
#include <vector>

// A Wine prefix of the tests' own, dressed as a Chinese Windows (ANSI code
// page 936). A kept prefix is made anew when the installed Wine packages
// changed since it was made: one made before 32-bit Wine came starts no
// program after it ("could not load kernel32.dll").
class TWinePrefix {
public:
    // Empty when Wine can run here, else the reason it cannot.
    static std::string MissingPrerequisite();
    // Empty when 32-bit programs (the installer) can run too.
    static std::string Missing32BitWine();

    // The one kept prefix of this test program, made on first use on the
    // given X display: Wine's desktop process, started then, stays on it.
    static const TWinePrefix& Shared(const std::string& display);

    // A prefix in that folder (made there unless it is a current one), its
    // desktop on the given X display.
    TWinePrefix(std::string path, const std::string& display);

    // NAME=value entries that run a program in this prefix.
    std::vector<std::string> Environment() const;
    const std::string& Path() const { return path_; }
    // %LOCALAPPDATA% and %APPDATA% of the prefix's user, as Linux paths.
    std::string LocalAppData() const;
    std::string RoamingAppData() const;
    // Runs a shell command (e.g. "wine reg query …") in this prefix on an X
    // display; returns what it printed on standard output.
    std::string Run(const std::string& display, const std::string& command) const;
    // Ends every Windows process of the prefix and its server: Wine's
    // desktop process stays on the X display it started on, and the next
    // test has another.
    void EndEverything() const;
    // A Linux path as the Windows program names it (Z:\…).
    static std::string WindowsPath(const std::string& path);
    // A path inside the prefix's drive C: as Windows names it (C:\…).
    std::string DriveCPath(const std::string& path) const;

private:
    std::string UserFolder() const;
    std::string path_;
};
