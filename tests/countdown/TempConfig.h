/*
 * Gives a test a real settings file with an open store on it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Files.h"
#include "settings/SettingsStore.h"

// A config.ini of its own in a fresh folder, removed afterwards.
class TTempConfig {
public:
    explicit TTempConfig(const std::string& content) : path_(folder_ / "config.ini")
    {
        // The temporary stream closes at the end of this statement, so the content is written out
        // before Open reads it.
        std::ofstream(path_, std::ios::binary) << content;
        store_ = TSettingsStore::Open(path_.string());
    }

    TSettingsStore* Store() { return store_.get(); }
    const std::filesystem::path& Path() const { return path_; }
    std::string Read(const std::string& key) const
    {
        return store_->ReadString(SettingsKeys::Section, key, "<missing>");
    }

private:
    // Declared first: path_ is built from it, and it is destroyed last, after store_.
    TTempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<TSettingsStore> store_;
};
