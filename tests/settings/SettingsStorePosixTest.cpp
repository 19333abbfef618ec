// The store on a POSIX file system: permission bits, links, FIFOs and the
// file size limit.
#include "SettingsStoreFixture.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

using namespace StoreNames;

namespace {

mode_t PermissionBits(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask drops the file type bits that st_mode also carries.
    return status.st_mode & 07777;
}

// Lets a write run into the file size limit, as on a full disk: the write
// fails with EFBIG instead of the process being killed by SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit drops, so no write can meet the limit while the
        // signal would still kill the process.
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, which the destructor depends on.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    // A copy would restore the limit and the signal handler a second time.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = SIG_DFL;
};

} // namespace

TEST_F(SettingsStore, ARecreatedFileGetsTheUsualPermissions)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    store->WriteString(Section, "time", "90");

    // umask can only be read by setting it, so the old value is put back at once. With a umask of
    // 022 the new file should have 0666 & ~022 = 0644.
    const mode_t umaskBits = umask(0);
    umask(umaskBits);
    EXPECT_EQ(PermissionBits(path_), 0666 & ~umaskBits);
}

TEST_F(SettingsStore, WriteKeepsThePermissionBitsAndLeavesNothingBehind)
{
    // 0666 matters under a common umask of 022: a replacement file created without setting its
    // mode would end up as 0644.
    for (const mode_t mode : {0600, 0640, 0604, 0666}) {
        const auto store = OpenWith("[main]\r\ntitle=T\r\n");
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(chmod(path_.c_str(), mode), 0);
        store->WriteString(Section, Title, "U");
        EXPECT_EQ(PermissionBits(path_), mode);
        // The exact folder contents also show that no temporary file was left.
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

TEST_F(SettingsStore, WriteFailsWhenConfigIsNowAFifo)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
    // Opening a FIFO in blocking mode waits for the other end, so a store that did so would hang
    // here instead of failing.
    ExpectWriteRefused(*store, "U");
    EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(SettingsStore, WriteFailsWhenTheDiskIsFull)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    // The present file of 17 bytes fits the limit, the new one of more than 4096 does not. The
    // limit holds until the end of the test, but it does not affect the reads that compare the
    // folder.
    const TFileSizeLimit limit(64);
    ExpectWriteRefused(*store, std::string(4096, 'x'));
}
