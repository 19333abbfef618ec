#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What a Windows shortcut (a .lnk file, the Shell Link format) starts, read
// from its bytes: Wine has no Start menu to click.
struct TShellLink {
    // The program's local path, as Windows names it (C:\…).
    std::string target;
    std::string workingFolder;
    std::string arguments;
};

// Nothing when the file is missing or no shortcut of that format.
std::optional<TShellLink> ReadShellLink(const std::filesystem::path& file);
