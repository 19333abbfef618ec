#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// The section and keys the program keeps in config.ini.
namespace SettingsKeys {
inline constexpr const char* Section = "main";
inline constexpr const char* Title = "title";
inline constexpr const char* Time = "time";
}

// A write the system refused; the file is left as it was.
class ESettingsWriteError : public std::runtime_error {
public:
    explicit ESettingsWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

// The INI file beside the program. It exists for the run only when the file
// existed at start-up; values are bytes in the system's narrow encoding and
// pass through untouched.
class TSettingsStore {
public:
    // "config.ini" in the directory of the running executable.
    static std::string DefaultPath();

    // The store over the file at path, or nothing when no file is there.
    static std::unique_ptr<TSettingsStore> Open(const std::string& path);

    explicit TSettingsStore(std::string path);

    // The value under the key, or the default when key or section is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Stores the value in the file at once; throws ESettingsWriteError.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    const std::string& FileName() const { return path_; }

private:
    std::string path_;
};
