#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The section and keys the program keeps in config.ini.
namespace SettingsKeys {
inline constexpr const char* Section = "main";
inline constexpr const char* Title = "title";
inline constexpr const char* Time = "time";
}

// The screen the count was last put on, by the platform's name for it.
namespace ScreenKeys {
inline constexpr const char* Section = "screen";
inline constexpr const char* Name = "name";
}

// A write the system refused; the file is left as it was.
class ESettingsWriteError : public std::runtime_error {
public:
    explicit ESettingsWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

// The INI file beside the program. It exists for the run only when the file
// existed at start-up. Strings are a value's bytes, passed through untouched
// (in a UTF-16LE file, its text in UTF-8); texts are UTF-8, whatever
// encoding the file holds them in.
class TSettingsStore {
public:
    // A config.ini larger than this is unreadable: reads give the default
    // and writes are refused, so a stray huge file costs no memory.
    static constexpr std::size_t MaxFileBytes = std::size_t{1024} * 1024;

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

    // The value as text, also when a Chinese Windows wrote it in its own
    // encoding; the default when key or section is missing.
    std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultText) const;

    // Stores the text the way ReadText reads it back: an unchanged text as
    // the bytes it was read from, a changed one in the value's encoding
    // where that holds it well, else in UTF-8. Throws ESettingsWriteError.
    void WriteText(const std::string& section, const std::string& key, const std::string& text);

    const std::string& FileName() const { return path_; }

private:
    // The bytes to store, given the value's present bytes (if any).
    using TNewValue = std::function<std::string(const std::optional<std::string>&)>;

    std::optional<std::string> StoredValue(const std::string& section, const std::string& key) const;
    void Update(const std::string& section, const std::string& key, const TNewValue& newValue);

    std::string path_;
};
