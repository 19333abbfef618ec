/*
 * Gives each store test a config.ini path in its own folder, with helpers to fill the file, open a
 * store on it and compare the folder before and after a refused write.
 */
#pragma once

#include "Files.h"
#include "StoreChecks.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace StoreNames {
inline constexpr const char* Section = "main";
inline constexpr const char* Title = "title";
}

// A config.ini in a fresh folder of its own.
class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() : path_((folder_ / "config.ini").string()) {}

    std::unique_ptr<TSettingsStore> OpenWith(const std::string& bytes)
    {
        // Binary mode keeps CRLF as written on Windows. The unnamed stream closes at the end of
        // this statement, before the store opens the file.
        std::ofstream(path_, std::ios::binary) << bytes;
        return TSettingsStore::Open(path_);
    }

    std::string FileBytes() const { return ::FileBytes(path_); }

    std::map<std::string, std::string> FolderContents() const { return ::FolderContents(folder_.Path()); }

    // Refused, and nothing in the folder changed.
    void ExpectWriteRefused(TSettingsStore& store, const std::string& value)
    {
        const auto before = FolderContents();
        ::ExpectWriteRefused(store, StoreNames::Title, value);
        EXPECT_EQ(FolderContents(), before);
    }

    // Must stay declared before path_, whose initializer uses it.
    TTempFolder folder_;
    std::string path_;
};
