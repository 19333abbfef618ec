#include "SettingsStore.h"

#include "ExecutablePath.h"
#include "FileKind.h"
#include "FileReplace.h"
#include "PrivateProfile.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr const char* ConfigFileName = "config.ini";
// Windows hands values back through a buffer of this size, its terminator
// included.
constexpr std::size_t ValueBufferSize = 2048;

std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes a write starts from: none for a missing file, which the write
// creates; nothing at all when the path holds what must not be replaced.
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
    return folder.empty() ? std::string() : folder + ConfigFileName;
}

std::unique_ptr<TSettingsStore> TSettingsStore::Open(const std::string& path)
{
    if (FileKindAt(path) != TFileKind::Regular)
        return nullptr;
    return std::make_unique<TSettingsStore>(path);
}

TSettingsStore::TSettingsStore(std::string path) : path_(std::move(path)) {}

std::string TSettingsStore::ReadString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const
{
    const std::optional<std::string> bytes = ReadBytes(path_);
    const std::optional<std::string> value = bytes ? PrivateProfile::Read(*bytes, section, key) : std::nullopt;
    return value.value_or(defaultValue).substr(0, ValueBufferSize - 1);
}

void TSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::optional<std::string> bytes = BytesToUpdate(path_);
    const std::optional<std::string> updated =
        bytes ? PrivateProfile::Write(*bytes, section, key, value) : std::nullopt;
    if (!updated || !ReplaceFileContents(path_, *updated))
        throw ESettingsWriteError(path_);
}
