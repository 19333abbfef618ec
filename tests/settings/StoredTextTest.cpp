// Titles brought from a Chinese Windows, where config.ini holds them in
// code page 936 (GBK) bytes, read and written through the store.

#include "Files.h"
#include "Utf16File.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr const char* Title = "title";
// 期中考试, 期末考试 and 期 in GBK.
constexpr const char* MidtermGbk = "\xC6\xDA\xD6\xD0\xBF\xBC\xCA\xD4";
constexpr const char* FinalGbk = "\xC6\xDA\xC4\xA9\xBF\xBC\xCA\xD4";
constexpr const char* TermGbk = "\xC6\xDA";
// 😀 in GB18030, which gives it four bytes.
constexpr const char* SmileGb18030 = "\x94\x39\xFC\x36";
constexpr const char* Replacement = "\xEF\xBF\xBD";

// Zero times gives an empty string.
std::string Repeated(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// One title followed through a read and a write. When typed equals shown, written has to equal
// stored byte for byte, even where the shown text could not be turned back into those bytes.
struct TTitleCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string stored; // the title's bytes in config.ini
    std::string shown;  // what the window shows
    std::string typed;  // what the user leaves in the title box
    std::string written;
    // Four-byte forms (which also tell a character beyond GBK) and GB18030's
    // view of a stray byte.
    bool needsGb18030 = false;
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const TTitleCase& c, std::ostream* out)
{
    *out << c.name;
}

// Wine (8.0) has GBK but not GB18030.
bool SystemHasGb18030()
{
#ifdef _WIN32
    return IsValidCodePage(54936);
#else
    return true;
#endif
}

} // namespace

class StoredTitle : public ::testing::Test {
protected:
    StoredTitle() : path_((folder_ / "config.ini").string()) {}

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Binary mode keeps Windows from turning each \n into \r\n.
    void Place(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }

    // Must stay declared before path_, whose initializer uses the folder.
    TTempFolder folder_;
    std::string path_;
};

class StoredTitleEncoding : public StoredTitle, public ::testing::WithParamInterface<TTitleCase> {};

TEST_P(StoredTitleEncoding, ReadsAsTextAndWritesBackInTheEncodingItCameIn)
{
    const TTitleCase& c = GetParam();
    if (c.needsGb18030 && !SystemHasGb18030())
        GTEST_SKIP() << "this system has no GB18030 code page (54936)";
    // The time line after the title shows whether a write disturbs its neighbour.
    Place("[main]\r\ntitle=" + c.stored + "\r\ntime=60\r\n");
    const auto store = TSettingsStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ReadText(SettingsKeys::Section, Title, ""), c.shown);
    store->WriteText(SettingsKeys::Section, Title, c.typed);
    // Compares the whole file, so a changed line ending or an added line fails as well as a wrong
    // title.
    EXPECT_EQ(FileBytes(path_), "[main]\r\ntitle=" + c.written + "\r\ntime=60\r\n");
    // Reads through the same store, which must now give the new text and not the one it read
    // first.
    EXPECT_EQ(store->ReadText(SettingsKeys::Section, Title, ""), c.typed);
}

// Each character takes 3 bytes: 682 of them fill 2046, and byte 2047 is the first of the next one.
// The read therefore shows 682 characters and a replacement mark, while writing that text back
// must leave all 2100 bytes.
const std::string Utf8Long = Repeated("期", 700); // 2100 bytes, cut at 2047 inside a character

// Text that is changed stays in GBK only while GBK can hold it: the smile cannot be written there,
// so that whole title turns to UTF-8. The stray FF byte shows as a replacement mark but survives
// an unchanged write.
INSTANTIATE_TEST_SUITE_P(
    Titles, StoredTitleEncoding,
    ::testing::Values(
        TTitleCase{"GbkUnchanged", MidtermGbk, "期中考试", "期中考试", MidtermGbk},
        TTitleCase{"GbkChanged", MidtermGbk, "期中考试", "期末考试", FinalGbk},
        TTitleCase{"GbkChangedBeyondCodePage936", MidtermGbk, "期中考试", "期末考试😀", "期末考试😀", true},
        TTitleCase{"Gb18030FourBytesUnchanged", std::string(TermGbk) + SmileGb18030, "期😀", "期😀",
                   std::string(TermGbk) + SmileGb18030, true},
        TTitleCase{"NoCharacterInEitherUnchanged", std::string(TermGbk) + "\xFF", std::string("期") + Replacement,
                   std::string("期") + Replacement, std::string(TermGbk) + "\xFF", true},
        TTitleCase{"Utf8Changed", "期中考试", "期中考试", "期末考试", "期末考试"},
        TTitleCase{"AsciiChangedToChinese", "Class 3", "Class 3", "期末考试", "期末考试"},
        TTitleCase{"Utf8CutByTheReadUnchanged", Utf8Long, Repeated("期", 682) + Replacement,
                   Repeated("期", 682) + Replacement, Utf8Long}),
    [](const ::testing::TestParamInfo<TTitleCase>& title) { return std::string(title.param.name); });

TEST_F(StoredTitle, ANewTitleIsUtf8)
{
    Place("[main]\r\ntime=60\r\n");
    const auto store = TSettingsStore::Open(path_);
    ASSERT_NE(store, nullptr);
    // With no title line in the file, the caller's default comes back as given.
    EXPECT_EQ(store->ReadText(SettingsKeys::Section, Title, "<default>"), "<default>");
    store->WriteText(SettingsKeys::Section, Title, "期末考试");
    EXPECT_EQ(FileBytes(path_), "[main]\r\ntime=60\r\ntitle=期末考试\r\n");

    // The store is still open when its file goes. The next write has to create the file and the
    // section again, and the old time line must not return.
    std::filesystem::remove(path_);
    store->WriteText(SettingsKeys::Section, Title, "期末考试");
    EXPECT_EQ(FileBytes(path_), "[main]\r\ntitle=期末考试\r\n");
}

TEST_F(StoredTitle, AUtf16FileStaysUtf16)
{
    Place(Utf16File(u"[main]\r\ntitle=期中考试\r\ntime='60'\r\n"));
    const auto store = TSettingsStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ReadText(SettingsKeys::Section, Title, ""), "期中考试");
    // The quotes around the stored 60 are not part of the value.
    EXPECT_EQ(store->ReadString(SettingsKeys::Section, SettingsKeys::Time, ""), "60");

    store->WriteText(SettingsKeys::Section, Title, "期末考试");
    store->WriteString(SettingsKeys::Section, SettingsKeys::Time, "300");
    // The bytes handed in are GBK, yet the file must receive the same characters as UTF-16 units,
    // in a section that did not exist before.
    store->WriteString("other", "note", MidtermGbk);
    EXPECT_EQ(FileBytes(path_),
              Utf16File(u"[main]\r\ntitle=期末考试\r\ntime=300\r\n[other]\r\nnote=期中考试\r\n"));
    EXPECT_EQ(store->ReadText(SettingsKeys::Section, Title, ""), "期末考试");
}
