// The state file on disk, as root and as an ordinary user whose home is a
// folder of their own: where it goes, its bytes, owner and mode, and which
// files are not trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Files.h"
#include "RunAsUser.h"
#include "recovery/CountRecordText.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TCountRecord Record(std::int64_t startUtcMs)
{
    TCountRecord record;
    record.times.startUtcMs = startUtcMs;
    record.times.durationSeconds = 2700;
    record.durationText = "2700";
    record.options.stages = {{300, 0xffa500, TCue::TickCue, "还剩5分钟"}};
    return record;
}

const std::string Kept = CountRecordText(Record(1798794000000));
const std::string Other = CountRecordText(Record(1798797600000));

class CountStateFile : public ::testing::TestWithParam<bool> {
protected:
    CountStateFile()
    {
        std::ofstream(Input(), std::ios::binary) << Kept;
        fs::permissions(Input(), fs::perms::all);
    }

    uid_t User() const { return user_.User(); }
    uid_t OtherUser() const { return user_.OtherUser(); }
    const fs::path& Home() const { return user_.Home(); }
    fs::path Input() const { return user_.Shared() / "record"; }
    fs::path StateFolder() const { return Home() / ".config/kelvo-timer"; }
    fs::path StatePath() const { return StateFolder() / "count-state"; }

    void WriteFolder(const fs::path& path, mode_t mode) { user_.MakeFolder(path, mode); }

    // A state file as an earlier run, or something else, left it.
    void WriteStateFile(const std::string& bytes, mode_t mode, uid_t owner)
    {
        WriteFolder(Home() / ".config", 0700);
        WriteFolder(StateFolder(), 0700);
        fs::remove(StatePath());
        std::ofstream(StatePath(), std::ios::binary) << bytes;
        ASSERT_EQ(chmod(StatePath().c_str(), mode), 0);
        ASSERT_EQ(chown(StatePath().c_str(), owner, owner), 0);
    }

    // What the tool printed; keep takes the record in Input().
    std::string Run(const std::string& command, const std::string& shellPrefix = "")
    {
        return user_.Run(command + " < '" + Input().string() + "'", shellPrefix, "XDG_CONFIG_HOME=");
    }

private:
    TRunAsUser user_{GetParam(), KELVO_COUNT_STATE_TOOL};
};

TEST_P(CountStateFile, IsKeptOwnerOnlyBesideTheRemoteKeyAndRemoved)
{
    // With no umask to help, the modes come from the program.
    EXPECT_EQ(Run("keep", "umask 000; "), "kept\n");
    EXPECT_EQ(FileBytes(StatePath()), Kept);
    EXPECT_EQ(OnDisk(StatePath()).mode, 0600u);
    EXPECT_EQ(OnDisk(StatePath()).owner, User());
    for (const fs::path& folder : {Home() / ".config", StateFolder()}) {
        EXPECT_EQ(OnDisk(folder).mode, 0700u) << folder;
        EXPECT_EQ(OnDisk(folder).owner, User()) << folder;
    }
    EXPECT_EQ(Run("read"), Kept);

    // A later write replaces it whole, leaving no temporary file.
    std::ofstream(Input(), std::ios::binary) << Other;
    EXPECT_EQ(Run("keep", "umask 000; "), "kept\n");
    EXPECT_EQ(FileBytes(StatePath()), Other);
    EXPECT_EQ(OnDisk(StatePath()).mode, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(StateFolder()), fs::directory_iterator()), 1);

    EXPECT_EQ(Run("remove"), "gone\n");
    EXPECT_FALSE(fs::exists(StatePath()));
    EXPECT_EQ(Run("read"), "none\n");
    EXPECT_EQ(Run("remove"), "gone\n");
}

TEST_P(CountStateFile, AFileThatIsNotTheUsersOwnRecordIsIgnoredAndReplaced)
{
    const struct {
        const char* what;
        std::string bytes;
        mode_t mode;
        bool others; // owned by the other user
        bool trusted;
    } cases[] = {
        {"own, owner-only", Other, 0600, false, true},
        {"own, read-only", Other, 0400, false, true},
        {"world-readable", Other, 0644, false, false},
        {"group-writable", Other, 0620, false, false},
        {"another user's", Other, 0600, true, false},
        {"damaged", Other.substr(0, Other.size() / 2), 0600, false, false},
        {"a newer version", "version=2\n" + Other.substr(10), 0600, false, false},
        {"longer than a record can be", Other + std::string(20000, 'x') + "\n", 0600, false, false},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         0600, false, false},
    };
    for (const auto& c : cases) {
        WriteStateFile(c.bytes, c.mode, c.others ? OtherUser() : User());
        EXPECT_EQ(Run("read"), c.trusted ? c.bytes : "none\n") << c.what;
        EXPECT_EQ(Run("keep"), "kept\n") << c.what;
        EXPECT_EQ(FileBytes(StatePath()), Kept) << c.what;
        EXPECT_EQ(OnDisk(StatePath()).mode, 0600u) << c.what;
        EXPECT_EQ(OnDisk(StatePath()).owner, User()) << c.what;
    }
}

TEST_P(CountStateFile, ASymbolicLinkIsNeverFollowed)
{
    // The user's own record, elsewhere: a link to it is still refused,
    // since whoever placed the link may change where it points.
    const fs::path target = Home() / "elsewhere";
    std::ofstream(target, std::ios::binary) << Other;
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(chown(target.c_str(), User(), User()), 0);
    WriteFolder(Home() / ".config", 0700);
    WriteFolder(StateFolder(), 0700);
    fs::create_symlink(target, StatePath());

    EXPECT_EQ(Run("read"), "none\n");
    EXPECT_EQ(Run("keep"), "kept\n");
    EXPECT_FALSE(fs::is_symlink(StatePath()));
    EXPECT_EQ(FileBytes(StatePath()), Kept);
    EXPECT_EQ(FileBytes(target), Other) << "written through the link";
}

TEST_P(CountStateFile, AFolderOthersMayWriteIsNeitherReadNorWritten)
{
    for (const mode_t mode : {0777, 0770, 0702, 01777}) {
        WriteStateFile(Other, 0600, User());
        ASSERT_EQ(chmod(StateFolder().c_str(), mode), 0);
        EXPECT_EQ(Run("read"), "none\n") << std::oct << mode;
        EXPECT_EQ(Run("keep"), "refused\n") << std::oct << mode;
        EXPECT_EQ(FileBytes(StatePath()), Other) << std::oct << mode;
    }
}

TEST_P(CountStateFile, AFullDiskLeavesNoPartOfARecord)
{
    // As on a full disk; root is refused too.
    EXPECT_EQ(Run("keep", "trap '' XFSZ; ulimit -f 0; "), "refused\n");
    EXPECT_TRUE(FileBytes(StatePath()).empty());
    EXPECT_EQ(Run("read"), "none\n");
}

INSTANTIATE_TEST_SUITE_P(AsRootAndAsAUser, CountStateFile, ::testing::Values(false, true),
                         [](const auto& asUser) { return asUser.param ? "Nobody" : "Root"; });

} // namespace
