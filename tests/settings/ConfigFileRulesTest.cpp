// A config.ini that must not be rewritten, cannot be replaced in one step
// or cannot be read whole, each checked on disk after a run as root and
// one as an ordinary user: root passes permission checks that stop
// everyone else.

#include "ChildProcess.h"
#include "Files.h"
#include "StoreChecks.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Original = "[main]\r\ntitle=Locked\r\ntime=60\r\n";
constexpr const char* Title = "title";
constexpr const char* Time = "time";
// No file in these tests holds this text, so getting it back shows that the store found no value.
constexpr const char* Default = "<default>";
// Long ago, so that a rewrite shows in the time stamp however coarse it is.
constexpr time_t PastSeconds = 1'600'000'000;

// The two ways to rewrite a file leave different marks here: a new file moved over the old one has
// another inode, while a write in place keeps the inode and changes the time.
struct TFileStamp {
    ino_t inode;
    off_t size;
    timespec modified;
    mode_t mode;
    uid_t owner;
    gid_t group;
};

TFileStamp StampOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    // The mask 07777 drops the file type and keeps the permission, set-id and sticky bits. As
    // lstat filled the status, a symbolic link put in the file's place would be stamped itself,
    // not its target.
    return {status.st_ino, status.st_size, status.st_mtim, status.st_mode & 07777, status.st_uid, status.st_gid};
}

// The file as it was: same file, size, time stamp, mode and owner.
void ExpectSameFile(const TFileStamp& before, const TFileStamp& after)
{
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
}

// Every read of this process fails as a failing disk makes it fail.
void FailEveryRead()
{
    // The filter first loads the number of the system call. Each call in the list then adds a pair
    // of instructions, a comparison and a return of EIO, and the last instruction allows
    // everything else: 1 + 5 * 2 + 1 = 12 in all. A filter cannot be taken off again, so this
    // belongs in a child process.
    std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : {SYS_read, SYS_readv, SYS_pread64, SYS_preadv, SYS_preadv2}) {
        // The two last numbers are the jumps on a match and on a mismatch: 0 falls through to the
        // EIO return, 1 steps over it to the next comparison.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // The kernel takes a filter from a process without CAP_SYS_ADMIN only after this flag is set,
    // so the unprivileged child needs it first.
    ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter), 0);
}

// A terminal that nobody types into: a read of it waits for ever.
class TSilentTerminal {
public:
    // The master side stays open for the life of the object and nothing is written to it, which is
    // what keeps a reader of the other side waiting. O_NOCTTY stops the terminal from becoming the
    // controlling one of the test process. If any step fails, path_ stays empty and the test
    // checks for that.
    TSilentTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~TSilentTerminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    // The object owns the descriptor; a copy would close it a second time.
    TSilentTerminal(const TSilentTerminal&) = delete;
    TSilentTerminal& operator=(const TSilentTerminal&) = delete;

    const std::string& Path() const { return path_; }

private:
    int master_;
    std::string path_;
};

// Reads only the first count bytes, so a huge file can be checked cheaply. If the file is shorter,
// the rest of the result stays NUL and a comparison with real text fails.
std::string FirstBytes(const std::string& path, std::size_t count)
{
    std::string bytes(count, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

} // namespace

// A config.ini, owned by the user under test, in a folder of the user's.
class ConfigFileRules : public ::testing::TestWithParam<TTestUser> {
protected:
    // The folder is handed over as well as the file, because creating a new file beside config.ini
    // needs write permission on the folder.
    ConfigFileRules() : path_((folder_ / "config.ini").string()) { HandTo(GetParam(), folder_.Path()); }

    void Place(const std::string& bytes, mode_t mode = 0644)
    {
        // A file left read-only by an earlier round could not be opened for writing by an ordinary
        // user, but its owner may remove it from a writable folder. The steps after the write are
        // ordered too: the mode is set by chmod so that the umask has no say, and the time comes
        // last because writing the bytes sets it anew.
        fs::remove(path_);
        std::ofstream(path_, std::ios::binary) << bytes;
        HandTo(GetParam(), path_);
        ASSERT_EQ(chmod(path_.c_str(), mode), 0);
        Backdate();
    }

    void Backdate()
    {
        // The two entries are the access time and the modification time. Only the second is part
        // of TFileStamp.
        const timespec past[2] = {{PastSeconds, 0}, {PastSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), past, 0), 0);
    }

    TChildRun AsUser(const std::function<void()>& body) { return RunInChild(GetParam(), body); }
    // True only for the invoker's run under uid 0. When an ordinary user starts the tests, it is
    // false for both parameters and both runs expect the same.
    bool Root() const { return RunsAsRoot(GetParam()); }
    TFileStamp Stamp() const { return StampOf(path_); }
    std::map<std::string, std::string> Folder() const { return FolderContents(folder_.Path()); }

    // Must stay ahead of path_, which the constructor builds from it: members are initialised in
    // the order of declaration.
    TTempFolder folder_;
    std::string path_;
};

INSTANTIATE_TEST_SUITE_P(, ConfigFileRules, ::testing::Values(TTestUser::Invoker, TTestUser::Unprivileged),
                         [](const ::testing::TestParamInfo<TTestUser>& testCase) {
                             return testCase.param == TTestUser::Invoker ? "AsInvoker" : "AsUnprivileged";
                         });

TEST_P(ConfigFileRules, AFileTheUserMayNotWriteStaysAsItWas)
{
    // Without any write bit a file is read-only for root too; with the
    // group's bit alone only root may write it.
    for (const mode_t mode : {0444, 0400, 0464}) {
        SCOPED_TRACE(mode);
        Place(Original, mode);
        const TFileStamp before = Stamp();
        // 0464 & 0222 is 0020, so root may write that file, while 0444 and 0400 give 0 and are
        // refused for root too. The ordinary user owns the file, so the owner's bits alone count
        // for that user and the group's write bit is of no help.
        const bool writable = Root() && (mode & 0222) != 0;
        const TChildRun run = AsUser([&] {
            TSettingsStore store(path_);
            if (writable)
                store.WriteString(SettingsKeys::Section, Title, "Open");
            else
                ExpectWriteRefused(store, Title, "Open");
        });
        EXPECT_TRUE(run.passed);
        if (writable) {
            EXPECT_EQ(FileBytes(path_), "[main]\r\ntitle=Open\r\ntime=60\r\n");
            EXPECT_EQ(Stamp().mode, mode);
            continue;
        }
        // Comparing the whole folder and not just the file also catches a temporary file left
        // behind by the refused write.
        EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"config.ini", Original}}));
        ExpectSameFile(before, Stamp());
    }
}

TEST_P(ConfigFileRules, AWritableFileInAFolderThatTakesNoNewFilesIsRewrittenInPlace)
{
    Place(Original);
    // Without write permission on the folder an ordinary user can create no second file to move
    // over config.ini, though the file itself stays writable with mode 0644. Root is not bound by
    // these bits.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0555), 0);
    // The first title makes the file grow and the second makes it 33 bytes shorter. A write in
    // place that did not cut the file would leave old bytes at the end, and the comparison below
    // would show them.
    for (const std::string title : {"A title longer than the one before", "T"}) {
        const TFileStamp before = Stamp();
        const TChildRun run =
            AsUser([&] { TSettingsStore(path_).WriteString(SettingsKeys::Section, Title, title); });
        EXPECT_TRUE(run.passed) << title;
        EXPECT_EQ(Folder(), (std::map<std::string, std::string>{
                                {"config.ini", "[main]\r\ntitle=" + title + "\r\ntime=60\r\n"}}));
        const TFileStamp after = Stamp();
        EXPECT_EQ(after.mode, 0644);
        // Root may still add files there, and keeps the replace in one step.
        EXPECT_EQ(after.inode != before.inode, Root()) << title;
    }

    // A write in place needs a file to write.
    fs::remove(path_);
    const TChildRun run = AsUser([&] {
        TSettingsStore store(path_);
        if (Root())
            store.WriteString(SettingsKeys::Section, Title, "New");
        else
            ExpectWriteRefused(store, Title, "New");
    });
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(fs::exists(path_), Root());
}

TEST_P(ConfigFileRules, ARewriteKeepsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the file to another user";
    // The writer's own ids and those of the other user of the test.
    const uid_t self = Root() ? 0 : UnprivilegedId;
    const uid_t other = Root() ? UnprivilegedId : 0;
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {
        {"another user's file everyone may write", other, other, 0666},
        {"another user's file the writer's group may write", other, self, 0660},
        {"the writer's file in another group", self, other, 0640},
        {"the writer's own file", self, self, 0604},
        {"the writer's own file with the set-group-id bit", self, self, 02660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Place(Original);
        ASSERT_EQ(lchown(path_.c_str(), c.owner, c.group), 0);
        // The mode comes after the owner because a change of owner may clear the set-id bits,
        // which the last case needs.
        ASSERT_EQ(chmod(path_.c_str(), c.mode), 0);
        const TFileStamp before = Stamp();
        const TChildRun run =
            AsUser([&] { TSettingsStore(path_).WriteString(SettingsKeys::Section, Title, "Shared"); });
        EXPECT_TRUE(run.passed);
        EXPECT_EQ(Folder(),
                  (std::map<std::string, std::string>{{"config.ini", "[main]\r\ntitle=Shared\r\ntime=60\r\n"}}));
        const TFileStamp after = Stamp();
        EXPECT_EQ(after.owner, c.owner);
        EXPECT_EQ(after.group, c.group);
        EXPECT_EQ(after.mode, c.mode);
        // Whoever may not give a new file that owner writes into the old one.
        const bool replaced = Root() || (c.owner == self && c.group == self);
        EXPECT_EQ(after.inode != before.inode, replaced);
    }
}

TEST_P(ConfigFileRules, AFifoOrATerminalNamedConfigNeverBlocks)
{
    const TSilentTerminal terminal;
    ASSERT_FALSE(terminal.Path().empty()) << "no pseudo-terminal";
    // The terminal device belongs to whoever opened the master, so the unprivileged child gets it
    // as its own; otherwise a refused open could hide a read that blocks.
    HandTo(GetParam(), terminal.Path());
    const auto makeFifo = [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0666), 0); };
    const auto linkTerminal = [&] { fs::create_symlink(terminal.Path(), path_); };
    // Opening a FIFO for reading normally waits for a writer, and reading the terminal waits for
    // input, so the two can hang a store at different steps. The link also puts the device behind
    // a path that is itself no device. On the first round there is nothing to remove, which
    // fs::remove does not treat as an error.
    for (const auto& make : {std::function<void()>(makeFifo), std::function<void()>(linkTerminal)}) {
        fs::remove(path_);
        make();
        const TChildRun run = AsUser([&] {
            TSettingsStore store(path_);
            EXPECT_EQ(store.ReadString(SettingsKeys::Section, Time, Default), Default);
            EXPECT_EQ(store.ReadText(SettingsKeys::Section, Title, Default), Default);
            ExpectWriteRefused(store, Time, "90");
            EXPECT_EQ(TSettingsStore::Open(path_), nullptr);
        });
        EXPECT_TRUE(run.finished) << "the store waited on " << path_;
        EXPECT_TRUE(run.passed);
        // is_regular_file follows links, so this fails if the FIFO or the link was replaced by an
        // ordinary file.
        EXPECT_FALSE(fs::is_regular_file(path_));
    }
}

TEST_P(ConfigFileRules, AHugeFileIsNeitherReadIntoMemoryNorRewritten)
{
    // 1 << 30 bytes are 1 GiB or 1048576 KiB, four times the memory bound below. truncate only
    // extends the file with a hole, so the test needs hardly any disk space.
    constexpr off_t Huge = off_t{1} << 30;
    // Far below the file, far above what the test itself takes.
    constexpr long MemoryBoundKiB = 256 * 1024;
    Place(Original);
    ASSERT_EQ(truncate(path_.c_str(), Huge), 0);
    // truncate has just set a new modification time, so the old one has to be put back before the
    // stamp is taken.
    Backdate();
    const TFileStamp before = Stamp();
    const TChildRun run = AsUser([&] {
        TSettingsStore store(path_);
        EXPECT_EQ(store.ReadString(SettingsKeys::Section, Time, Default), Default);
        EXPECT_EQ(store.ReadText(SettingsKeys::Section, Title, Default), Default);
        ExpectWriteRefused(store, Time, "90");
    });
    EXPECT_TRUE(run.passed);
    EXPECT_LT(run.peakMemoryKiB, MemoryBoundKiB);
    ExpectSameFile(before, Stamp());
    // The stamp already covers the size, so comparing the original text at the start is enough and
    // avoids loading the whole file into the test.
    EXPECT_EQ(FirstBytes(path_, std::char_traits<char>::length(Original)), Original);
}

TEST_P(ConfigFileRules, AFailingReadRefusesTheWriteInsteadOfTruncating)
{
    Place(Original);
    const TFileStamp before = Stamp();
    const TChildRun run = AsUser([&] {
        // Runs in the child, so the test process can still read the file afterwards, and ahead of
        // the store, so that even a read in its constructor would fail. If installing the filter
        // fails, the ASSERT leaves only FailEveryRead, but RunBody still sees the failure and the
        // run does not pass.
        FailEveryRead();
        TSettingsStore store(path_);
        EXPECT_EQ(store.ReadString(SettingsKeys::Section, Time, Default), Default);
        // A failed read must not be taken for an empty file: a write based on that would keep the
        // new key and lose the title.
        ExpectWriteRefused(store, Time, "90");
    });
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"config.ini", Original}}));
    ExpectSameFile(before, Stamp());
}
