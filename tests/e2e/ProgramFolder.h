#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"

// A folder of its own with copies of files from the build's program folder
// (the program, its guardian, its sounds) and, when given, a config.ini: a
// program started there finds everything as in a portable copy.
class TProgramFolder {
public:
    TProgramFolder(const std::vector<std::string>& runtimeFiles, const std::optional<std::string>& config);

    const std::filesystem::path& Path() const { return folder_.Path(); }
    // A fake xdg-open in the folder that records the web pages a program
    // opens; the PATH=... entry that puts it first for that program.
    std::string RecordOpenedPages() const;
    // Every address handed to that xdg-open so far, one per line.
    std::string OpenedPages() const;
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

private:
    TTempFolder folder_;
};
