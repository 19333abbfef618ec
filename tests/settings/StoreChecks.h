#pragma once

// What a settings write leaves on disk.

#include "settings/SettingsStore.h"

#include <filesystem>
#include <map>
#include <string>

// Every entry of the folder with its bytes, so that a stray temporary file
// shows as well as a changed config.ini.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// The write throws ESettingsWriteError naming the store's file.
void ExpectWriteRefused(TSettingsStore& store, const std::string& key, const std::string& value);
