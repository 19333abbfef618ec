// Turning remote on, and the control key kept in config.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Files.h"
#include "Processes.h"
#include "RemoteKey.h"
#include "RemoteOptions.h"
#include "SettingsStore.h"

namespace {

namespace fs = std::filesystem;

QStringList Arguments(std::initializer_list<const char*> list)
{
    QStringList arguments;
    for (const char* argument : list)
        arguments << QString::fromLatin1(argument);
    return arguments;
}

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
        fs::remove(path);
        if (c.config)
            std::ofstream(path, std::ios::binary) << c.config;
        const std::unique_ptr<TSettingsStore> settings = TSettingsStore::Open(path.string());
        const TRemoteOptions options = ReadRemoteOptions(c.arguments, settings.get());
        const std::string what = (c.config ? c.config : "-") + c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(options.on, c.on) << what;
        if (c.on) {
            EXPECT_EQ(options.port, c.port) << what;
            EXPECT_TRUE(IsRemoteKey(options.key)) << what;
        }
        EXPECT_EQ(options.problems.size(), c.problems) << what;
    }
}

TEST(RemoteOptions, WithoutConfigIniTheKeyIsFreshEachStart)
{
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        const TRemoteOptions options = ReadRemoteOptions(Arguments({"--remote"}), nullptr);
        EXPECT_TRUE(IsRemoteKey(options.key)) << options.key;
        keys.insert(options.key);
    }
    EXPECT_EQ(keys.size(), 20u);
}

TEST(RemoteKey, ComparesWholeKeysOnly)
{
    const std::string key = MakeRemoteKey();
    EXPECT_TRUE(SameKey(key, key));
    EXPECT_FALSE(SameKey(key, ""));
    EXPECT_FALSE(SameKey(key, key + key));
    EXPECT_FALSE(SameKey(key, key.substr(0, 31)));
    EXPECT_FALSE(SameKey("", ""));
    std::string changed = key;
    changed[31] = changed[31] == '0' ? '1' : '0';
    EXPECT_FALSE(SameKey(key, changed));
    EXPECT_FALSE(IsRemoteKey("00112233445566778899AABBCCDDEEFF"));
}

// The key's file rules, as root and as an ordinary user.
class RemoteKeyFile : public ::testing::TestWithParam<bool> {
protected:
    RemoteKeyFile() { fs::permissions(folder_.Path(), fs::perms::all); }

    std::string Path() const { return (folder_ / "config.ini").string(); }

    void WriteConfig(const std::string& bytes, fs::perms mode)
    {
        std::ofstream(Path(), std::ios::binary) << bytes;
        fs::permissions(Path(), mode);
    }

    // The tool's output lines: "on port key", then the problems.
    std::vector<std::string> Run(const std::string& arguments, const std::string& shellPrefix = "")
    {
        const std::string asUser = GetParam() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        const std::string tool = KELVO_REMOTE_KEY_TOOL " '" + Path() + "' " + arguments;
        std::istringstream output(RunCommand(asUser + "sh -c \"" + shellPrefix + tool + "\""));
        std::vector<std::string> lines;
        for (std::string line; std::getline(output, line);)
            lines.push_back(line);
        return lines;
    }

private:
    TTempFolder folder_;
};

TEST_P(RemoteKeyFile, IsMadeOnceAndKeptBesideTheOtherSections)
{
    const std::string before = "\xEF\xBB\xBF[main]\r\ntitle=\xC6\xDA\xD6\xD0\r\ntime=300\r\n;note\r\n";
    WriteConfig(before, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read | fs::perms::others_write);
    const std::vector<std::string> first = Run("--remote");
    ASSERT_EQ(first.size(), 1u) << (first.size() > 1 ? first[1] : "");
    const std::string key = first[0].substr(first[0].rfind(' ') + 1);
    ASSERT_TRUE(IsRemoteKey(key)) << first[0];
    EXPECT_EQ(FileBytes(Path()), before + "[remote]\r\nkey=" + key + "\r\n");

    // Kept: the next start shows the same control address.
    EXPECT_EQ(Run("--remote=9000"), std::vector<std::string>{"1 9000 " + key});
    EXPECT_EQ(FileBytes(Path()), before + "[remote]\r\nkey=" + key + "\r\n");
}

TEST_P(RemoteKeyFile, ABrokenKeyIsReplaced)
{
    WriteConfig("[remote]\r\nkey=short\r\nport=9003\r\n", fs::perms::all);
    const std::vector<std::string> lines = Run("");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].substr(0, 7), "1 9003 ");
    EXPECT_TRUE(IsRemoteKey(lines[0].substr(7)));
    EXPECT_EQ(FileBytes(Path()), "[remote]\r\nkey=" + lines[0].substr(7) + "\r\nport=9003\r\n");
}

TEST_P(RemoteKeyFile, AFailedWriteLeavesTheFileAndKeepsTheKeyForTheRun)
{
    const std::string config = "[remote]\r\nport=9004\r\n";
    WriteConfig(config, fs::perms::all);
    // As on a full disk; root is refused too.
    const std::vector<std::string> lines = Run("", "trap '' XFSZ; ulimit -f 0; exec ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 7), "1 9004 ");
    EXPECT_TRUE(IsRemoteKey(lines[0].substr(7)));
    EXPECT_NE(lines[1].find("for this run only"), std::string::npos) << lines[1];
    EXPECT_EQ(FileBytes(Path()), config);
}

TEST_P(RemoteKeyFile, OffMeansNoKeyWritten)
{
    const std::string config = "[main]\r\ntime=60\r\n";
    WriteConfig(config, fs::perms::all);
    EXPECT_EQ(Run("").at(0), "0 8123 ");
    EXPECT_EQ(FileBytes(Path()), config);
}

INSTANTIATE_TEST_SUITE_P(AsRootAndAsAUser, RemoteKeyFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nobody" : "Root"; });

} // namespace
