// Turning remote on, and the control key kept in a file of the user's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "Files.h"
#include "RunAsUser.h"
#include "remote/RemoteKey.h"
#include "remote/RemoteOptions.h"
#include "settings/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Tests that reading the remote options turns remote on only for a usable port, and that the
// control key is kept on disk only under strict ownership and mode rules. The first tests call the
// option and key functions in-process. The RemoteKeyFile tests lay out a config.ini and a home
// folder, run a separate tool through the shell as root or as an ordinary user, then compare its
// printed lines with what is left on disk. Config and home must be prepared before Run, since each
// call is a fresh start of the tool that carries state over only through files.
QStringList Arguments(std::initializer_list<const char*> list)
{
    QStringList arguments;
    for (const char* argument : list)
        arguments << QString::fromLatin1(argument);
    return arguments;
}

// The switch wins over the file: port=9001 with --remote=9002 gives 9002. A bare --remote means
// 8123. Ports 0 and 65536 fall just outside the range and leave remote off with one problem
// reported, while an empty port= is off without a complaint.
TEST(RemoteOptions, TheSwitchAndThePortInConfigIni)
{
    TTempFolder folder;
    const struct {
        const char* config; // nullptr: no config.ini
        QStringList arguments;
        bool on;
        quint16 port;
        std::size_t problems;
    } cases[] = {
        {nullptr, {}, false, 0, 0},
        {nullptr, Arguments({"--remote"}), true, 8123, 0},
        {nullptr, Arguments({"--remote=9000"}), true, 9000, 0},
        {nullptr, Arguments({"--remote=abc"}), false, 0, 1},
        {nullptr, Arguments({"--remote=0"}), false, 0, 1},
        {nullptr, Arguments({"--remote=65536"}), false, 0, 1},
        {nullptr, Arguments({"--remotely"}), false, 0, 0},
        {"[main]\r\ntime=60\r\n", {}, false, 0, 0},
        {"[remote]\r\nport=9001\r\n", {}, true, 9001, 0},
        {"[remote]\r\nport=9001\r\n", Arguments({"--remote=9002"}), true, 9002, 0},
        {"[remote]\r\nport=x\r\n", {}, false, 0, 1},
        {"[remote]\r\nport=\r\n", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / "config.ini";
        // All rows share one folder, so the config.ini of the row before has to go, or a nullptr
        // row would still find one.
        fs::remove(path);
        if (c.config)
            std::ofstream(path, std::ios::binary) << c.config;
        const std::unique_ptr<TSettingsStore> settings = TSettingsStore::Open(path.string());
        const TRemoteOptions options = ReadRemoteOptions(c.arguments, settings.get(),
                                                         QString::fromStdString((folder / "remote-key").string()));
        const std::string what = (c.config ? c.config : "-") + c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(options.on, c.on) << what;
        // The port 0 in the rows that are off is only a filler and is not compared; an options
        // object that is off may still carry a port.
        if (c.on) {
            EXPECT_EQ(options.port, c.port) << what;
            EXPECT_TRUE(IsRemoteKey(options.key)) << what;
            // Phones are remembered only where the key is kept.
            EXPECT_EQ(options.devicesPath.toStdString(),
                      c.config ? (folder / "remote-devices").string() : std::string())
                << what;
        }
        EXPECT_EQ(options.problems.size(), c.problems) << what;
    }
}

TEST(RemoteOptions, WithoutConfigIniTheKeyIsFreshEachStart)
{
    TTempFolder folder;
    const QString keyPath = QString::fromStdString((folder / "remote-key").string());
    // A set drops duplicates, so a single repeated key would leave fewer than 20 entries, and a
    // key read back from a file would leave just one.
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        const TRemoteOptions options = ReadRemoteOptions(Arguments({"--remote"}), nullptr, keyPath);
        EXPECT_TRUE(IsRemoteKey(options.key)) << options.key;
        keys.insert(options.key);
    }
    EXPECT_EQ(keys.size(), 20u);
    // A key path was given, yet without settings nothing may be written to it.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(RemoteKey, ComparesWholeKeysOnly)
{
    const std::string key = MakeRemoteKey();
    EXPECT_TRUE(SameKey(key, key));
    EXPECT_FALSE(SameKey(key, ""));
    EXPECT_FALSE(SameKey(key, key + key));
    // 31 of the 32 digits: a matching prefix is not enough.
    EXPECT_FALSE(SameKey(key, key.substr(0, 31)));
    // Two empty strings are equal but still no match, so an absent key can't be met by sending
    // none.
    EXPECT_FALSE(SameKey("", ""));
    std::string changed = key;
    // Changes the last digit, so a comparison that stops early would miss it. The replacement
    // always differs: '0' becomes '1', anything else becomes '0'.
    changed[31] = changed[31] == '0' ? '1' : '0';
    EXPECT_FALSE(SameKey(key, changed));
    // The right length and only hex digits, but upper case: the accepted form is lower case only.
    EXPECT_FALSE(IsRemoteKey("00112233445566778899AABBCCDDEEFF"));
}

// The key's file rules, as root and as an ordinary user whose home is a
// folder of their own.
class RemoteKeyFile : public ::testing::TestWithParam<bool> {
protected:
    uid_t User() const { return user_.User(); }
    uid_t OtherUser() const { return user_.OtherUser(); }
    // Lies in the shared folder, not in the home, so a test can demand that the home stays empty
    // while a config.ini exists.
    std::string Path() const { return (user_.Shared() / "config.ini").string(); }
    const fs::path& Home() const { return user_.Home(); }
    fs::path KeyFolder() const { return Home() / ".config/kelvo-timer"; }
    fs::path KeyPath() const { return KeyFolder() / "remote-key"; }

    // The default mode lets the ordinary user write config.ini too. If its bytes are unchanged
    // after a run, that is the program's doing and not a refused write.
    void WriteConfig(const std::string& bytes, fs::perms mode = fs::perms::all)
    {
        std::ofstream(Path(), std::ios::binary) << bytes;
        fs::permissions(Path(), mode);
    }

    // A key file as an earlier run, or something else, left it.
    void WriteKeyFile(const std::string& bytes, mode_t mode, uid_t owner)
    {
        WriteFolder(Home() / ".config", 0700);
        WriteFolder(KeyFolder(), 0700);
        std::ofstream(KeyPath(), std::ios::binary) << bytes;
        // Set explicitly, since the mode a new file gets from the stream depends on the umask.
        // Giving the file to another user on the next line needs root, so the tests themselves
        // must run as root. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(chmod(KeyPath().c_str(), mode), 0);
        ASSERT_EQ(chown(KeyPath().c_str(), owner, owner), 0);
    }

    void WriteFolder(const fs::path& path, mode_t mode) { user_.MakeFolder(path, mode); }

    // The tool's output lines: "on port key", then the problems. The user's
    // configuration folder is HOME/.config unless environment says otherwise.
    std::vector<std::string> Run(const std::string& arguments, const std::string& shellPrefix = "",
                                 const std::string& environment = "XDG_CONFIG_HOME=")
    {
        // The quotes keep a path with spaces as one shell word. The prefix is shell code, such as
        // "umask 000; ", and must end its own command.
        std::istringstream output(user_.Run("'" + Path() + "' " + arguments, shellPrefix, environment));
        std::vector<std::string> lines;
        for (std::string line; std::getline(output, line);)
            lines.push_back(line);
        return lines;
    }

private:
    TRunAsUser user_{GetParam(), KELVO_REMOTE_KEY_TOOL};
};

// Takes what follows the last space: "1 9000 abc" gives "abc", and "0 8123 " gives an empty
// string. Without a space, rfind returns npos, npos + 1 wraps to 0 and the whole line comes back.
std::string KeyOf(const std::string& toolLine)
{
    return toolLine.substr(toolLine.rfind(' ') + 1);
}

// Well formed, so when a test expects another key, the refusal comes from the file's place, owner
// or mode and not from its contents.
constexpr const char* OldKey = "00112233445566778899aabbccddeeff";

TEST_P(RemoteKeyFile, IsMadeOwnerOnlyInTheUsersFolderAndKeptThere)
{
    // A key line of an earlier version stays in config.ini, unread.
    const std::string before =
        "\xEF\xBB\xBF[main]\r\ntitle=\xC6\xDA\xD6\xD0\r\ntime=300\r\n;note\r\n[remote]\r\nkey=" +
        std::string(OldKey) + "\r\n";
    WriteConfig(before, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read | fs::perms::others_write);
    // With no umask to help, the modes come from the program.
    const std::vector<std::string> first = Run("--remote", "umask 000; ");
    ASSERT_EQ(first.size(), 1u) << (first.size() > 1 ? first[1] : "");
    const std::string key = KeyOf(first[0]);
    ASSERT_TRUE(IsRemoteKey(key)) << first[0];
    EXPECT_NE(key, OldKey);
    EXPECT_EQ(FileBytes(KeyPath()), key + "\n");
    EXPECT_EQ(OnDisk(KeyPath()).mode, 0600u);
    EXPECT_EQ(OnDisk(KeyPath()).owner, User());
    for (const fs::path& folder : {Home() / ".config", KeyFolder()}) {
        EXPECT_EQ(OnDisk(folder).mode, 0700u) << folder;
        EXPECT_EQ(OnDisk(folder).owner, User()) << folder;
    }
    EXPECT_EQ(fs::directory_iterator(KeyFolder())->path(), KeyPath()) << "a temporary file was left";
    EXPECT_EQ(FileBytes(Path()), before);

    // Kept: the next start shows the same control address.
    EXPECT_EQ(Run("--remote=9000"), std::vector<std::string>{"1 9000 " + key});
    EXPECT_EQ(FileBytes(KeyPath()), key + "\n");
    EXPECT_EQ(FileBytes(Path()), before);
}

TEST_P(RemoteKeyFile, FollowsXdgConfigHomeAndLeavesTheModeOfAFolderThatWasThere)
{
    WriteConfig("[remote]\r\nport=9005\r\n");
    const fs::path configHome = Home() / "elsewhere";
    WriteFolder(configHome / "kelvo-timer", 0755);
    WriteFolder(configHome, 0755);
    const std::vector<std::string> lines = Run("", "umask 000; ", "XDG_CONFIG_HOME='" + configHome.string() + "'");
    ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
    const fs::path keyPath = configHome / "kelvo-timer/remote-key";
    EXPECT_EQ(FileBytes(keyPath), KeyOf(lines[0]) + "\n");
    EXPECT_EQ(OnDisk(keyPath).mode, 0600u);
    // Others may read and enter this folder but not write to it, which is enough for the key to be
    // kept here; the key file's own 0600 hides the contents.
    EXPECT_EQ(OnDisk(configHome / "kelvo-timer").mode, 0755u);
    EXPECT_FALSE(fs::exists(Home() / ".config"));
}

TEST_P(RemoteKeyFile, AKeyFileAnyoneElseMayOpenIsReplaced)
{
    const std::string oldKey = OldKey;
    // One permission bit for the group or for others is enough to have the file replaced, as 0640,
    // 0604 and 0620 show one at a time. The two kept rows also vary the line ending, "\r\n" and
    // none, and must stay byte for byte as they were.
    const struct {
        const char* what;
        std::string bytes;
        mode_t mode;
        bool others; // owned by the other user
        bool kept;
    } cases[] = {
        {"own, owner-only", oldKey + "\r\n", 0600, false, true},
        {"own, read-only", oldKey, 0400, false, true},
        {"world-readable", oldKey + "\n", 0644, false, false},
        {"group-readable", oldKey + "\n", 0640, false, false},
        {"world-readable only", oldKey + "\n", 0604, false, false},
        {"group-writable", oldKey + "\n", 0620, false, false},
        {"another user's", oldKey + "\n", 0600, true, false},
        {"broken", "0011\n", 0600, false, false},
    };
    WriteConfig("[remote]\r\nport=9003\r\n");
    for (const auto& c : cases) {
        WriteKeyFile(c.bytes, c.mode, c.others ? OtherUser() : User());
        const std::vector<std::string> lines = Run("");
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << (lines.size() > 1 ? lines[1] : "");
        const std::string key = KeyOf(lines[0]);
        // The key is cut from this same line, so this pins only the on flag and the port; the key
        // itself is checked below.
        EXPECT_EQ(lines[0], "1 9003 " + key) << c.what;
        if (c.kept) {
            EXPECT_EQ(key, oldKey) << c.what;
            EXPECT_EQ(FileBytes(KeyPath()), c.bytes) << c.what;
            continue;
        }
        EXPECT_TRUE(IsRemoteKey(key)) << c.what;
        EXPECT_NE(key, oldKey) << c.what;
        EXPECT_EQ(FileBytes(KeyPath()), key + "\n") << c.what;
        EXPECT_EQ(OnDisk(KeyPath()).mode, 0600u) << c.what;
        EXPECT_EQ(OnDisk(KeyPath()).owner, User()) << c.what;
        EXPECT_EQ(FileBytes(Path()), "[remote]\r\nport=9003\r\n") << c.what;
    }
}

TEST_P(RemoteKeyFile, ASymbolicLinkIsNeverFollowed)
{
    WriteConfig("[remote]\r\nport=9006\r\n");
    // The user's own private key, elsewhere: a link to it is still refused,
    // since whoever placed the link may change where it points.
    const fs::path target = Home() / "elsewhere-key";
    std::ofstream(target) << OldKey << "\n";
    // Owner and mode are made to pass every check on the target, which leaves the link itself as
    // the only ground for refusal.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(chown(target.c_str(), User(), User()), 0);
    WriteFolder(Home() / ".config", 0700);
    WriteFolder(KeyFolder(), 0700);
    fs::create_symlink(target, KeyPath());

    const std::vector<std::string> lines = Run("");
    ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
    const std::string key = KeyOf(lines[0]);
    EXPECT_NE(key, OldKey);
    // Checked before reading the bytes, because opening the path would follow a link that was
    // still there.
    EXPECT_FALSE(fs::is_symlink(KeyPath()));
    EXPECT_EQ(FileBytes(KeyPath()), key + "\n");
    EXPECT_EQ(OnDisk(KeyPath()).mode, 0600u);
    EXPECT_EQ(FileBytes(target), std::string(OldKey) + "\n") << "written through the link";
}

TEST_P(RemoteKeyFile, AKeyFolderOthersMayWriteIsNeitherReadNorWritten)
{
    const std::string config = "[remote]\r\nport=9007\r\n";
    WriteConfig(config);
    // Everyone, group only, others only, and everyone with the sticky bit, which does not excuse a
    // writable folder.
    for (const mode_t mode : {0777, 0770, 0702, 01777}) {
        WriteKeyFile(std::string(OldKey) + "\n", 0600, User());
        // Has to come after WriteKeyFile, which asks for 0700 on this folder.
        ASSERT_EQ(chmod(KeyFolder().c_str(), mode), 0);
        const std::vector<std::string> lines = Run("");
        ASSERT_EQ(lines.size(), 2u) << std::oct << mode;
        EXPECT_NE(KeyOf(lines[0]), OldKey) << std::oct << mode;
        EXPECT_TRUE(IsRemoteKey(KeyOf(lines[0]))) << std::oct << mode;
        EXPECT_EQ(lines[1], KeyFolder().string() +
                                ": others may write to this folder: the control key lasts for this run only");
        EXPECT_EQ(FileBytes(KeyPath()), std::string(OldKey) + "\n") << std::oct << mode;
        EXPECT_EQ(FileBytes(Path()), config);
    }
}

TEST_P(RemoteKeyFile, AKeyThatCannotBeKeptLastsForTheRun)
{
    const std::string config = "[remote]\r\nport=9004\r\n";
    WriteConfig(config);
    const struct {
        const char* what;
        std::function<void()> block;
        // A file size limit of 0 makes each write to a file fail. Going over the limit also raises
        // SIGXFSZ, which would kill the tool; the trap ignores it, and the tool inherits that, so
        // it sees a failed write instead.
        const char* shellPrefix;
        std::function<bool()> leftAsItWas;
    } cases[] = {
        // As on a full disk; root is refused too. No byte of the key lands.
        {"full disk", [] {}, "trap '' XFSZ; ulimit -f 0; ", [&] { return FileBytes(KeyPath()).empty(); }},
        {"a file in the folder's place",
         [&] {
             WriteFolder(Home() / ".config", 0700);
             std::ofstream(KeyFolder()) << "mine";
         },
         "", [&] { return FileBytes(KeyFolder()) == "mine"; }},
        {"a folder in the file's place",
         [&] {
             WriteFolder(Home() / ".config", 0700);
             WriteFolder(KeyFolder(), 0700);
             WriteFolder(KeyPath(), 0700);
         },
         "", [&] { return fs::is_empty(KeyPath()); }},
    };
    for (const auto& c : cases) {
        // The rows put different kinds of things at the same paths, so each starts from nothing; a
        // file left in the folder's place would block the next row's folders.
        fs::remove_all(Home() / ".config");
        c.block();
        const std::vector<std::string> lines = Run("", c.shellPrefix);
        ASSERT_EQ(lines.size(), 2u) << c.what;
        const std::string key = KeyOf(lines[0]);
        // Failing to keep the key does not turn remote off: the port holds and a valid key is
        // still handed out.
        EXPECT_EQ(lines[0], "1 9004 " + key) << c.what;
        EXPECT_TRUE(IsRemoteKey(key)) << c.what;
        EXPECT_EQ(lines[1],
                  "Unable to write to " + KeyPath().string() + ": the control key lasts for this run only")
            << c.what;
        EXPECT_TRUE(c.leftAsItWas()) << c.what;
        EXPECT_EQ(FileBytes(Path()), config) << c.what;
    }
}

// A phone let in with 记住此设备 is kept beside the key, under the same rules;
// the next run adds to the file and keeps what was there.
TEST_P(RemoteKeyFile, ARememberedPhoneIsKeptOwnerOnlyBesideTheKey)
{
    WriteConfig("[remote]\r\nport=9006\r\n");
    const fs::path devices = KeyFolder() / "remote-devices";
    // lines[0] is the usual "on port key" line and lines[1] the phone's id and token. A lambda
    // that returns a value can't use ASSERT, so a missing line becomes an empty string and the
    // checks below fail without reading past the end.
    const auto phoneLine = [](const std::vector<std::string>& lines) {
        EXPECT_EQ(lines.size(), 2u) << (lines.size() > 2 ? lines[2] : "");
        return lines.size() < 2 ? std::string() : lines[1];
    };
    const std::string first = phoneLine(Run("--remember-phone", "umask 000; "));
    const std::string firstToken = KeyOf(first);
    EXPECT_EQ(first.substr(0, 3), "d1 ");
    EXPECT_TRUE(IsRemoteKey(firstToken)) << first;
    // rfind with position 0 tests for a prefix: the file's line begins with the printed id and
    // token, then the address, then more.
    EXPECT_EQ(FileBytes(devices).rfind(first + " 127.0.0.1 ", 0), 0u) << FileBytes(devices);
    EXPECT_EQ(OnDisk(devices).mode, 0600u);
    EXPECT_EQ(OnDisk(devices).owner, User());

    const std::string second = phoneLine(Run("--remember-phone", "umask 000; "));
    // The second run is a new process, so it can only arrive at d2 by reading d1 from the file.
    EXPECT_EQ(second.substr(0, 3), "d2 ");
    const std::string bytes = FileBytes(devices);
    EXPECT_EQ(bytes.rfind(first + " 127.0.0.1 ", 0), 0u) << bytes;
    // The leading "\n" demands that the second phone starts a line of its own.
    EXPECT_NE(bytes.find("\n" + second + " 127.0.0.1 "), std::string::npos) << bytes;
    EXPECT_EQ(OnDisk(devices).mode, 0600u);
    EXPECT_EQ(OnDisk(devices).owner, User());
    // Only the key and the phones: no temporary file left.
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), fs::directory_iterator()), 2);
}

TEST_P(RemoteKeyFile, NothingIsKeptWhenRemoteIsOffOrConfigIniMissing)
{
    const std::string config = "[main]\r\ntime=60\r\n";
    WriteConfig(config);
    // Off, the default port, and nothing after the last space: no key is made while remote is off.
    EXPECT_EQ(Run("").at(0), "0 8123 ");
    EXPECT_EQ(FileBytes(Path()), config);
    EXPECT_TRUE(fs::is_empty(Home()));

    fs::remove(Path());
    const std::vector<std::string> first = Run("--remote");
    const std::vector<std::string> second = Run("--remote");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(IsRemoteKey(KeyOf(first[0])));
    // With config.ini gone, two runs share nothing, so their keys differ.
    EXPECT_NE(KeyOf(first[0]), KeyOf(second[0]));
    EXPECT_TRUE(fs::is_empty(Home()));
    EXPECT_FALSE(fs::exists(Path()));
}

// Runs each test twice: false is root, true the ordinary user.
INSTANTIATE_TEST_SUITE_P(AsRootAndAsAUser, RemoteKeyFile, ::testing::Values(false, true),
                         [](const auto& asUser) { return asUser.param ? "Nobody" : "Root"; });

} // namespace
