// The store on any system; what only one system has, beside this file.
#include "SettingsStoreFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

using namespace StoreNames;

TEST_F(SettingsStore, OpensOnlyAnExistingRegularFile)
{
    EXPECT_EQ(TSettingsStore::Open(path_), nullptr);
    fs::create_directory(path_);
    EXPECT_EQ(TSettingsStore::Open(path_), nullptr);
    // The folder made by the test has to go first, so that anything still found was created by
    // Open.
    fs::remove(path_);
    EXPECT_TRUE(FolderContents().empty()) << "opening created something";

    // An empty file is still a regular file and has to open.
    const auto store = OpenWith("");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->FileName(), path_);
}

TEST_F(SettingsStore, TitleRoundTripsByteForByte)
{
    const auto store = OpenWith("[main]\r\ntitle=Old\r\ntime=60\r\n");
    ASSERT_NE(store, nullptr);
    const std::string utf8 = "\xE5\x80\x92\xE8\xAE\xA1\xE6\x97\xB6 \xE7\xAC\xAC\xE4\xB8\x80\xE8\x8A\x82";
    const std::string gbk = "\xB5\xB9\xBC\xC6\xCA\xB1";
    // The second title is not valid UTF-8, as 0xB5 cannot start a character there. Both must pass
    // through as plain bytes, without conversion.
    for (const std::string& title : {utf8, gbk}) {
        store->WriteString(Section, Title, title);
        EXPECT_EQ(FileBytes(), "[main]\r\ntitle=" + title + "\r\ntime=60\r\n");
        EXPECT_EQ(store->ReadString(Section, Title, "<default>"), title);
        // A newly opened store has to find the title too, which rules out a value that lives only
        // in the first store.
        EXPECT_EQ(TSettingsStore::Open(path_)->ReadString(Section, Title, "<default>"), title);
    }
}

TEST_F(SettingsStore, ReadsAtMost2047BytesOfAValue)
{
    const auto store = OpenWith("[main]\r\n");
    ASSERT_NE(store, nullptr);
    // The lengths lie on both sides of the limit: 2046 and 2047 come back whole, 2048 and 3000 are
    // cut to 2047. The file itself keeps the full value each time.
    for (const std::size_t length : {2046, 2047, 2048, 3000}) {
        std::string value;
        // The running alphabet makes a shifted or misplaced cut visible, which a single repeated
        // letter would hide.
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        store->WriteString(Section, Title, value);
        EXPECT_EQ(FileBytes(), "[main]\r\ntitle=" + value + "\r\n");
        EXPECT_EQ(store->ReadString(Section, Title, ""), value.substr(0, 2047)) << length;
    }
}

TEST_F(SettingsStore, AFileOverTheSizeLimitIsUnreadable)
{
    // The final ';' turns the padding into one long comment, so the size can be set to the byte
    // without adding keys.
    const std::string head = "[main]\r\ntime=60\r\n;";
    for (const std::size_t size : {TSettingsStore::MaxFileBytes, TSettingsStore::MaxFileBytes + 1}) {
        const bool withinLimit = size <= TSettingsStore::MaxFileBytes;
        const auto store = OpenWith(head + std::string(size - head.size(), 'x'));
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->ReadString(Section, "time", "<default>"), withinLimit ? "60" : "<default>") << size;
        if (withinLimit) {
            // 90 is as long as 60, so the file stays exactly at the limit and the head keeps its
            // length for the comparison.
            store->WriteString(Section, "time", "90");
            EXPECT_EQ(FileBytes().substr(0, head.size()), "[main]\r\ntime=90\r\n;");
        } else {
            ExpectWriteRefused(*store, "90");
        }
    }
}

TEST_F(SettingsStore, MissingValuesGiveTheDefault)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n[other]\r\ntime=5\r\n");
    ASSERT_NE(store, nullptr);
    // time exists, but only in [other], and title exists, but not in the absent section: a name
    // found elsewhere must not be used.
    EXPECT_EQ(store->ReadString(Section, "time", "<default>"), "<default>");
    EXPECT_EQ(store->ReadString("absent", Title, "<default>"), "<default>");
    fs::remove(path_);
    EXPECT_EQ(store->ReadString(Section, Title, "<default>"), "<default>");
}

TEST_F(SettingsStore, DeletedFileIsRecreatedByTheNextWrite)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    store->WriteString(Section, "time", "90");
    // Only the new key is there: the old title is not brought back from what the store was opened
    // with.
    EXPECT_EQ(FileBytes(), "[main]\r\ntime=90\r\n");
}

TEST_F(SettingsStore, WriteFailsWhenConfigIsNowAFolder)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    fs::create_directory(path_);
    ExpectWriteRefused(*store, "U");
}

TEST_F(SettingsStore, WriteFailsWhenTheFolderIsGone)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove_all(folder_.Path());
    // Neither the file nor its folder may come back: the check after this one fails if the write
    // creates the folder again.
    ExpectWriteRefused(*store, "U");
    EXPECT_FALSE(fs::exists(folder_.Path()));
}

TEST_F(SettingsStore, ValueWithALineBreakIsNotWritten)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    // The last value has its break at the very end and must be refused as well, not trimmed and
    // stored as "ab".
    for (const char* value : {"a\nb", "a\rb", "ab\r\n"}) {
        SCOPED_TRACE(value);
        ExpectWriteRefused(*store, value);
    }
}

TEST(SettingsStoreDefaultPath, IsBesideTheProgramWhateverTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow. The checks in the loop are EXPECT, not ASSERT, so a failed one does not skip
    // that step.
    const fs::path start = fs::current_path();
    for (const fs::path& folder : {fs::temp_directory_path(), fs::path("/")}) {
        fs::current_path(folder);
        const fs::path path = TSettingsStore::DefaultPath();
        EXPECT_TRUE(path.is_absolute()) << path;
        EXPECT_EQ(path.filename(), "config.ini");
        // Finding the test program next to the path shows that its folder is the program's and not
        // the current one.
        EXPECT_TRUE(fs::is_regular_file(path.parent_path() / KELVO_SETTINGS_TEST_PROGRAM_NAME))
            << path << " from " << folder;
    }
    fs::current_path(start);
}
