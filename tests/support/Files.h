#pragma once

// Files and folders for tests.

#include <filesystem>
#include <string>

// A fresh folder under the system's temp directory, removed afterwards.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// Makes the folder the current directory until the scope ends.
class TCurrentDirectory {
public:
    explicit TCurrentDirectory(const std::filesystem::path& folder);
    ~TCurrentDirectory();
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};
