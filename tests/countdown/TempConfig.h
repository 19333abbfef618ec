#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SettingsStore.h"

// A config.ini of its own in a fresh folder, removed afterwards.
class TTempConfig {
public:
    explicit TTempConfig(const std::string& content)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-countdown-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = dir_ / "config.ini";
        std::ofstream(path_, std::ios::binary) << content;
        store_ = TSettingsStore::Open(path_.string());
    }
    ~TTempConfig() { std::filesystem::remove_all(dir_); }

    TSettingsStore* Store() { return store_.get(); }
    const std::filesystem::path& Path() const { return path_; }
    std::string Read(const std::string& key) const
    {
        return store_->ReadString(SettingsKeys::Section, key, "<missing>");
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::unique_ptr<TSettingsStore> store_;
};
