#include "Files.h"
#include "StoreChecks.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* Section = "main";
constexpr const char* Title = "title";

mode_t PermissionBits(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Lets a write run into the file size limit, as on a full disk: the write
// fails with EFBIG instead of the process being killed by SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = SIG_DFL;
};

} // namespace

// A config.ini in a fresh folder of its own.
class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() : path_((folder_ / "config.ini").string()) {}

    std::unique_ptr<TSettingsStore> OpenWith(const std::string& bytes)
    {
        std::ofstream(path_, std::ios::binary) << bytes;
        return TSettingsStore::Open(path_);
    }

    std::string FileBytes() const { return ::FileBytes(path_); }

    std::map<std::string, std::string> FolderContents() const { return ::FolderContents(folder_.Path()); }

    void ExpectWriteRefused(TSettingsStore& store, const std::string& value)
    {
        const auto before = FolderContents();
        ::ExpectWriteRefused(store, Title, value);
        EXPECT_EQ(FolderContents(), before);
    }

    TTempFolder folder_;
    std::string path_;
};

TEST_F(SettingsStore, OpensOnlyAnExistingRegularFile)
{
    EXPECT_EQ(TSettingsStore::Open(path_), nullptr);
    fs::create_directory(path_);
    EXPECT_EQ(TSettingsStore::Open(path_), nullptr);
    fs::remove(path_);
    EXPECT_TRUE(FolderContents().empty()) << "opening created something";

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
    for (const std::string& title : {utf8, gbk}) {
        store->WriteString(Section, Title, title);
        EXPECT_EQ(FileBytes(), "[main]\r\ntitle=" + title + "\r\ntime=60\r\n");
        EXPECT_EQ(store->ReadString(Section, Title, "<default>"), title);
        EXPECT_EQ(TSettingsStore::Open(path_)->ReadString(Section, Title, "<default>"), title);
    }
}

TEST_F(SettingsStore, ReadsAtMost2047BytesOfAValue)
{
    const auto store = OpenWith("[main]\r\n");
    ASSERT_NE(store, nullptr);
    for (const std::size_t length : {2046, 2047, 2048, 3000}) {
        std::string value;
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char>('a' + i % 26);
        store->WriteString(Section, Title, value);
        EXPECT_EQ(FileBytes(), "[main]\r\ntitle=" + value + "\r\n");
        EXPECT_EQ(store->ReadString(Section, Title, ""), value.substr(0, 2047)) << length;
    }
}

TEST_F(SettingsStore, AFileOverTheSizeLimitIsUnreadable)
{
    const std::string head = "[main]\r\ntime=60\r\n;";
    for (const std::size_t size : {TSettingsStore::MaxFileBytes, TSettingsStore::MaxFileBytes + 1}) {
        const bool withinLimit = size <= TSettingsStore::MaxFileBytes;
        const auto store = OpenWith(head + std::string(size - head.size(), 'x'));
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->ReadString(Section, "time", "<default>"), withinLimit ? "60" : "<default>") << size;
        if (withinLimit) {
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
    EXPECT_EQ(FileBytes(), "[main]\r\ntime=90\r\n");

    const mode_t umaskBits = umask(0);
    umask(umaskBits);
    EXPECT_EQ(PermissionBits(path_), 0666 & ~umaskBits) << "a new file gets the usual permissions";
}

TEST_F(SettingsStore, WriteKeepsThePermissionBitsAndLeavesNothingBehind)
{
    for (const mode_t mode : {0600, 0640, 0604, 0666}) {
        const auto store = OpenWith("[main]\r\ntitle=T\r\n");
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(chmod(path_.c_str(), mode), 0);
        store->WriteString(Section, Title, "U");
        EXPECT_EQ(PermissionBits(path_), mode);
        EXPECT_EQ(FolderContents(), (std::map<std::string, std::string>{{"config.ini", "[main]\r\ntitle=U\r\n"}}));
    }
}

TEST_F(SettingsStore, WriteThroughALinkKeepsTheLink)
{
    const fs::path shared = folder_ / "shared.ini";
    std::ofstream(shared, std::ios::binary) << "[main]\r\ntitle=T\r\n";
    fs::create_symlink(shared, path_);
    const auto store = TSettingsStore::Open(path_);
    ASSERT_NE(store, nullptr);
    store->WriteString(Section, Title, "U");
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(::FileBytes(shared), "[main]\r\ntitle=U\r\n");
}

TEST_F(SettingsStore, WriteFailsWhenConfigIsNoLongerAFile)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    fs::create_directory(path_);
    ExpectWriteRefused(*store, "U");
    fs::remove(path_);
    ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
    ExpectWriteRefused(*store, "U");
    EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(SettingsStore, WriteFailsWhenTheFolderIsGone)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove_all(folder_.Path());
    ExpectWriteRefused(*store, "U");
    EXPECT_FALSE(fs::exists(folder_.Path()));
}

TEST_F(SettingsStore, WriteFailsWhenTheDiskIsFull)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    const TFileSizeLimit limit(64);
    ExpectWriteRefused(*store, std::string(4096, 'x'));
}

TEST_F(SettingsStore, ValueWithALineBreakIsNotWritten)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    for (const char* value : {"a\nb", "a\rb", "ab\r\n"}) {
        SCOPED_TRACE(value);
        ExpectWriteRefused(*store, value);
    }
}

TEST(SettingsStoreDefaultPath, IsBesideTheProgramWhateverTheCurrentFolder)
{
    const std::string expected = (fs::canonical(KELVO_SETTINGS_TEST_PROGRAM_DIR) / "config.ini").string();
    const fs::path start = fs::current_path();
    for (const fs::path& folder : {fs::temp_directory_path(), fs::path("/")}) {
        fs::current_path(folder);
        EXPECT_EQ(TSettingsStore::DefaultPath(), expected) << "from " << folder;
    }
    fs::current_path(start);
}
