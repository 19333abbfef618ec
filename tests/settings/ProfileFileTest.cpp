// config.ini as Notepad's "Unicode" saves it: UTF-16LE after the mark
// FF FE, which the profile functions of Windows read and write as such.

#include "Utf16File.h"
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// 期中考试 and 期末考试 in GBK.
constexpr const char* MidtermGbk = "\xC6\xDA\xD6\xD0\xBF\xBC\xCA\xD4";
// These bytes are not valid UTF-8, which is how a value in GBK can be told from one in UTF-8 in
// the tests below.
constexpr const char* FinalGbk = "\xC6\xDA\xC4\xA9\xBF\xBC\xCA\xD4";

} // namespace

// Text from a file with the mark comes back as UTF-8, after the same rules for case, line endings
// and quotes as in a file of single bytes. Without the mark, or with the big-endian one, nothing
// is converted; the NUL bytes between the letters then keep "[main]" from being recognised.
TEST(ProfileFile, ReadsAUtf16FileAsText)
{
    const struct {
        const char* what;
        std::string file;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"a number", Utf16File(u"[main]\r\ntime=300\r\n"), "time", "300"},
        {"Chinese, as UTF-8", Utf16File(u"[main]\r\ntitle=期中考试\r\n"), "title", "期中考试"},
        {"beyond the basic plane", Utf16File(u"[main]\r\ntitle=期😀\n"), "title", "期😀"},
        {"quotes dropped", Utf16File(u"[Main]\rTime = '300' \r"), "time", "300"},
        {"an odd last byte cuts only the last character", Utf16File(u"[main]\r\ntime=60\r\n") + "x", "time", "60"},
        {"without the mark it is single bytes", LittleEndian(u"[main]\r\ntime=300\r\n"), "time", std::nullopt},
        {"the big-endian mark is not known", "\xFE\xFF" + std::string("\0[\0m\0a\0i\0n\0]\0\n\0k\0=\0v", 21), "k",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileFile::Read(c.file, "main", c.key), c.expected);
    }
}

// The caller's value may be UTF-8 or GBK: the two cases that write the same title in either
// encoding expect the same bytes in the file. The expected files are built in UTF-16 as well, so a
// new line or ending added as single bytes would fail the comparison. The emoji lies beyond 16
// bits and needs two code units.
TEST(ProfileFile, WritesAUtf16FileInUtf16Throughout)
{
    const struct {
        const char* what;
        std::string before;
        const char* key;
        std::string value;
        std::string after;
    } cases[] = {
        {"a value replaced", Utf16File(u"[main]\r\ntitle=Old\r\ntime=60\r\n"), "time", "300",
         Utf16File(u"[main]\r\ntitle=Old\r\ntime=300\r\n")},
        {"a key added with the file's line ending", Utf16File(u"[main]\ntitle=期中考试\n"), "time", "300",
         Utf16File(u"[main]\ntitle=期中考试\ntime=300\n")},
        {"a section added after a line break", Utf16File(u"; 设置\r\n[x]\r\nk=1"), "time", "60",
         Utf16File(u"; 设置\r\n[x]\r\nk=1\r\n[main]\r\ntime=60\r\n")},
        {"a file of the mark alone", Utf16File(u""), "title", "T", Utf16File(u"[main]\r\ntitle=T\r\n")},
        {"a UTF-8 value", Utf16File(u"[main]\r\ntitle=期中考试\r\n"), "title", "期末考试",
         Utf16File(u"[main]\r\ntitle=期末考试\r\n")},
        {"a GBK value", Utf16File(u"[main]\r\ntitle=期中考试\r\n"), "title", FinalGbk,
         Utf16File(u"[main]\r\ntitle=期末考试\r\n")},
        {"a value beyond the basic plane", Utf16File(u"[main]\r\n"), "title", "😀",
         Utf16File(u"[main]\r\ntitle=😀\r\n")},
        {"onto a bare key line", Utf16File(u"[main]\r\ntime\r\n"), "time", "90",
         Utf16File(u"[main]\r\ntime=90\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileFile::Write(c.before, "main", c.key, c.value), c.after);
    }
}

// Half a code unit or a lone surrogate has no proper form in UTF-8, so a file converted there and
// back would come out changed. The write is therefore refused even though the damage lies outside
// the key being written, here in a comment or after the last line.
TEST(ProfileFile, RefusesToWriteWhatItCouldNotKeep)
{
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"an odd last byte", Utf16File(u"[main]\r\ntime=60\r\n") + "x"},
        {"a lone surrogate", Utf16File(u"[main]\r\n; \xD800 \r\ntime=60\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileFile::Write(c.file, "main", "time", "90"), std::nullopt);
        // Reading stays possible, since nothing is written back and the damage does not touch the
        // value.
        EXPECT_EQ(ProfileFile::Read(c.file, "main", "time"), "60");
    }
    EXPECT_EQ(ProfileFile::Write(Utf16File(u"[main]\r\n"), "main", "title", "a\r\nb"), std::nullopt)
        << "the line rules hold for UTF-16 too";
}

// The UTF-8 mark does not make the file UTF-8: its title is GBK, which comes back unconverted and
// is written unconverted. Adding another key leaves the mark and the old title as they were and
// uses the file's LF.
TEST(ProfileFile, TakesAnyOtherFileByteForByte)
{
    const std::string file = std::string("\xEF\xBB\xBF[main]\ntitle=") + MidtermGbk + "\n";
    EXPECT_EQ(ProfileFile::Read(file, "main", "title"), MidtermGbk);
    EXPECT_EQ(ProfileFile::Write(file, "main", "title", FinalGbk),
              std::string("\xEF\xBB\xBF[main]\ntitle=") + FinalGbk + "\n");
    EXPECT_EQ(ProfileFile::Write(file, "main", "time", "60"),
              std::string("\xEF\xBB\xBF[main]\ntitle=") + MidtermGbk + "\ntime=60\n");
}
