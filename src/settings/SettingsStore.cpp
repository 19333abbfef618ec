/*
 * Reads and writes single values of an INI file, keeping nothing but its path between calls. A
 * read loads the whole file and has ProfileFile pick out the value. Both writes go through Update,
 * which loads the file, hands the present value to a callback, splices in what that returns and
 * replaces the file.
 */
#include "settings/SettingsStore.h"

#include "settings/ExecutablePath.h"
#include "settings/FileKind.h"
#include "settings/FileRead.h"
#include "settings/FileReplace.h"
#include "settings/ProfileFile.h"
#include "settings/StoredText.h"

#include <optional>

namespace {

constexpr const char* ConfigFileName = "config.ini";
// Windows hands values back through a buffer of 2048 bytes, its terminator
// included.
constexpr std::size_t MaxValueBytes = 2047;

std::optional<std::string> ReadBytes(const std::string& path)
{
    return ReadFileWithin(path, TSettingsStore::MaxFileBytes);
}

// The bytes a write starts from: none for a missing file, which the write
// creates; nothing at all when the path holds what must not be replaced or
// what could not be read whole.
std::optional<std::string> BytesToUpdate(const std::string& path)
{
    switch (FileKindAt(path)) {
    case TFileKind::Missing:
        return std::string();
    case TFileKind::Regular:
        return ReadBytes(path);
    case TFileKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

std::string TSettingsStore::DefaultPath()
{
    const std::string folder = ExecutableDirectory();
    // An unknown folder gives an empty path rather than a bare file name, which would resolve
    // against the working directory.
    return folder.empty() ? std::string() : folder + ConfigFileName;
}

std::unique_ptr<TSettingsStore> TSettingsStore::Open(const std::string& path)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return nullptr;
    return std::make_unique<TSettingsStore>(path);
}

TSettingsStore::TSettingsStore(std::string path) : path_(std::move(path)) {}

std::optional<std::string> TSettingsStore::StoredValue(const std::string& section, const std::string& key) const
{
    const std::optional<std::string> bytes = ReadBytes(path_);
    // A file that cannot be read looks like one without the key, so callers fall back to their
    // default.
    return bytes ? ProfileFile::Read(*bytes, section, key) : std::nullopt;
}

std::string TSettingsStore::ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const
{
    // The cut applies to the default too: of 3000 bytes, 2047 are returned.
    return StoredValue(section, key).value_or(defaultValue).substr(0, MaxValueBytes);
}

std::string TSettingsStore::ReadText(const std::string& section, const std::string& key,
                                     const std::string& defaultText) const
{
    const std::optional<std::string> value = StoredValue(section, key);
    return value ? ReadStoredText(*value, MaxValueBytes).text : defaultText;
}

void TSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Update(section, key, [&value](const std::optional<std::string>&) { return value; });
}

void TSettingsStore::WriteText(const std::string& section, const std::string& key, const std::string& text)
{
    // The previous value is decoded under the same limit as in ReadText, so it is seen here as the
    // caller saw it.
    Update(section, key, [&text](const std::optional<std::string>& previous) {
        return StoredBytesFor(text,
                              previous ? std::optional(ReadStoredText(*previous, MaxValueBytes)) : std::nullopt);
    });
}

void TSettingsStore::Update(const std::string& section, const std::string& key, const TNewValue& newValue)
{
    const std::optional<std::string> bytes = BytesToUpdate(path_);
    // The callback runs only when the file could be loaded, and gets nothing when the key is new.
    const std::optional<std::string> updated =
        bytes ? ProfileFile::Write(*bytes, section, key, newValue(ProfileFile::Read(*bytes, section, key)))
              : std::nullopt;
    // An unreadable file, a refused name or value and a failed replace end in the same exception.
    if (!updated || !ReplaceFileContents(path_, *updated))
        throw ESettingsWriteError(path_);
}
