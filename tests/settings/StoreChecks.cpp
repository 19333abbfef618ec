/*
 * Turns a settings folder into a map that tests can compare, and checks that a refused write
 * throws an error naming the store's file.
 */
#include "StoreChecks.h"

#include "Files.h"

#include <gtest/gtest.h>

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the map then holds just the "<error>" entry.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file())
            contents[name] = FileBytes(entry.path());
        else
            contents[name] = entry.is_directory() ? "<folder>" : "<special file>";
    }
    if (error)
        contents["<error>"] = error.message();
    return contents;
}

void ExpectWriteRefused(TSettingsStore& store, const std::string& key, const std::string& value)
{
    try {
        store.WriteString(SettingsKeys::Section, key, value);
        ADD_FAILURE() << "the write of " << key << " went through";
    } catch (const ESettingsWriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + store.FileName());
    }
}
