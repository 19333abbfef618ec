/*
 * Checks PrivateProfile::Write, which takes the text of a file and returns the new text, or
 * nullopt when it refuses. Most tests pass a table to ExpectWrites, which compares the complete
 * result, so a change to any other byte of the file fails as well. The tables cover the places a
 * value can go: an existing key, a new line in the section, a bare key line or a new section at
 * the end. The last test holds the input that is refused.
 */
#include "settings/PrivateProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TWriteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    // The whole text expected after the write, with its line endings and blanks.
    std::string after;
};

void ExpectWrites(const std::vector<TWriteCase>& cases)
{
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Write returns an optional, so a refusal compares unequal to any expected text, even an
        // empty one.
        EXPECT_EQ(PrivateProfile::Write(c.before, c.section, c.key, c.value), c.after);
    }
}

} // namespace

// The blanks on both sides of the old value stay where they are. An empty old value sits directly
// after the '=', so "k =  " becomes "k =v  " with the blanks behind the new value. Quotes count as
// part of the old value and are not put back. Of two keys with the same name the first is changed,
// which is the one Read finds.
TEST(PrivateProfileWrite, ReplacesOnlyTheValue)
{
    ExpectWrites({
        {"everything else kept", "; kelvo\r\n[main]\r\ntitle=Old\r\ntime=60\r\n\r\n[other]\r\ntitle=x\r\n", "main",
         "title", "New", "; kelvo\r\n[main]\r\ntitle=New\r\ntime=60\r\n\r\n[other]\r\ntitle=x\r\n"},
        {"key case and blanks kept", "[main]\r\n  Title =  Old  \r\n", "MAIN", "title", "New",
         "[main]\r\n  Title =  New  \r\n"},
        {"quotes go with the old value", "[main]\r\nk=\"Old\"\r\n", "main", "k", "New", "[main]\r\nk=New\r\n"},
        {"single quotes too", "[main]\r\ntime='60'\r\n", "main", "time", "90", "[main]\r\ntime=90\r\n"},
        {"empty value", "[main]\r\nk=Old\r\n", "main", "k", "", "[main]\r\nk=\r\n"},
        {"empty old value", "[main]\r\nk =  \r\n", "main", "k", "v", "[main]\r\nk =v  \r\n"},
        {"first of duplicate keys", "[main]\r\nk=1\r\nk=2\r\n", "main", "k", "9", "[main]\r\nk=9\r\nk=2\r\n"},
        {"last line without an ending", "[main]\r\nk=1", "main", "k", "2", "[main]\r\nk=2"},
        {"bytes pass through", "[main]\r\ntitle=x\r\n", "main", "title", "\xE5\x80\x92\xE8\xAE\xA1 \xB5\xB9",
         "[main]\r\ntitle=\xE5\x80\x92\xE8\xAE\xA1 \xB5\xB9\r\n"},
    });
}

// The new line goes after the last line of the section that holds a key, so c=3 follows b=2 and
// the closing blank line and comment stay below it. Without any key it goes directly under the
// header. If the line before it has no ending, it gets one first, or the two would run together; a
// file without any ending gets CRLF.
TEST(PrivateProfileWrite, AddsAKeyAfterTheLastKeyOfItsSection)
{
    ExpectWrites({
        {"ahead of closing blank lines and comments",
         "[main]\r\na=1\r\nnot a key\r\nb=2\r\n\r\n; end of main\r\n[x]\r\n", "main", "c", "3",
         "[main]\r\na=1\r\nnot a key\r\nb=2\r\nc=3\r\n\r\n; end of main\r\n[x]\r\n"},
        {"after the header of a section without keys", "[main]\r\n; only a comment\r\n\r\n[x]\r\nk=1\r\n", "main",
         "c", "3", "[main]\r\nc=3\r\n; only a comment\r\n\r\n[x]\r\nk=1\r\n"},
        {"in the first of duplicate sections", "[main]\r\na=1\r\n[main]\r\nk=2\r\n", "main", "k", "9",
         "[main]\r\na=1\r\nk=9\r\n[main]\r\nk=2\r\n"},
        {"header without an ending", "[main]", "main", "c", "3", "[main]\r\nc=3\r\n"},
        {"last key without an ending", "[main]\r\na=1", "main", "c", "3", "[main]\r\na=1\r\nc=3\r\n"},
        {"names written trimmed", "[main]\r\n", " main ", " c\t", "3", "[main]\r\nc=3\r\n"},
    });
}

// Wine takes a line of the key's bare name for the key with an empty value;
// our reader does not. The value on that line reads alike in both.
TEST(PrivateProfileWrite, PutsTheValueOntoABareKeyLine)
{
    ExpectWrites({
        {"the bare line", "[main]\r\ntitle\r\ntime=60\r\n", "main", "title", "NEW",
         "[main]\r\ntitle=NEW\r\ntime=60\r\n"},
        {"name case and blanks kept", "[main]\r\n  Title \t\r\n", "main", "title", "NEW",
         "[main]\r\n  Title=NEW \t\r\n"},
        {"last line without an ending", "[main]\r\ntime", "main", "time", "300", "[main]\r\ntime=300"},
        {"ahead of a later key of the name", "[main]\r\ntime\r\ntime=60\r\n", "main", "time", "90",
         "[main]\r\ntime=90\r\ntime=60\r\n"},
        {"a key of the name comes first", "[main]\r\ntime=60\r\ntime\r\n", "main", "time", "90",
         "[main]\r\ntime=90\r\ntime\r\n"},
        {"another name's bare line stays", "[main]\r\ntitle\r\n", "main", "time", "60",
         "[main]\r\ntime=60\r\ntitle\r\n"},
        {"a bare line in another section stays", "[other]\r\ntime\r\n[main]\r\n", "main", "time", "60",
         "[other]\r\ntime\r\n[main]\r\ntime=60\r\n"},
        {"a comment of the name stays", "[main]\r\n;time\r\n", "main", "time", "60",
         "[main]\r\ntime=60\r\n;time\r\n"},
    });
}

// A new section goes to the very end, below closing comments, unlike a new key, which goes above
// them. In the last case the file's LF is used for both new lines and " main " is written without
// its blanks.
TEST(PrivateProfileWrite, AppendsAMissingSection)
{
    ExpectWrites({
        {"after the last line", "[other]\r\nk=1\r\n", "main", "title", "T",
         "[other]\r\nk=1\r\n[main]\r\ntitle=T\r\n"},
        {"after closing blank lines and comments", "[other]\r\n\r\n; c\r\n", "main", "title", "T",
         "[other]\r\n\r\n; c\r\n[main]\r\ntitle=T\r\n"},
        {"last line gets an ending first", "[other]\r\nk=1", "main", "title", "T",
         "[other]\r\nk=1\r\n[main]\r\ntitle=T\r\n"},
        {"empty file", "", "main", "title", "T", "[main]\r\ntitle=T\r\n"},
        {"keys above any section stay there", "loose=1\n", " main ", "title", "T", "loose=1\n[main]\ntitle=T\n"},
    });
}

// The mark has to stay the first bytes of the file. It must also not hide a header on line one: if
// it did, a second [main] would be added instead of a key in the first.
TEST(PrivateProfileWrite, KeepsTheByteOrderMark)
{
    ExpectWrites({
        {"in a file with nothing else", "\xEF\xBB\xBF", "main", "title", "T", "\xEF\xBB\xBF[main]\r\ntitle=T\r\n"},
        {"before a section on line one", "\xEF\xBB\xBF[main]\n", "main", "title", "T",
         "\xEF\xBB\xBF[main]\ntitle=T\n"},
    });
}

// The first ending in the file decides, even if later lines use another. The last case is the
// exception: its first ending is CR, but "c=3\r" in front of the empty line's "\n" would read as
// one CRLF and swallow that empty line, so CRLF is written instead.
TEST(PrivateProfileWrite, NewLinesTakeTheFirstEndingOfTheFile)
{
    ExpectWrites({
        {"LF", "[main]\na=1\n", "main", "b", "2", "[main]\na=1\nb=2\n"},
        {"lone CR", "[main]\ra=1\r", "main", "b", "2", "[main]\ra=1\rb=2\r"},
        {"the first one found", "[x]\nk=1\r\n", "main", "t", "T", "[x]\nk=1\r\n[main]\nt=T\n"},
        {"also for a last line without one", "[main]\na=1\r\nb=2", "main", "c", "3", "[main]\na=1\r\nb=2\nc=3\n"},
        {"CRLF where a lone CR would merge with the next LF", "[main]\ra=1\n\n[x]\r", "main", "c", "3",
         "[main]\ra=1\nc=3\r\n\n[x]\r"},
    });
}

// Each of these would come back as something else. With the key "[title" and the value "v]" the
// line would be "[title=v]", which is a header, and " ;title" becomes a comment once its blank is
// trimmed. A line break would split the new line in two. The refusal is a nullopt, so the caller
// can tell it from a file that has become empty.
TEST(PrivateProfileWrite, RefusesWhatWouldNotReadBack)
{
    const std::string file = "[main]\r\ntitle=Old\r\n";
    const struct {
        const char* what;
        std::string section, key, value;
    } refused[] = {
        {"LF in the value", "main", "title", "a\nb"},
        {"CR in the value", "main", "title", "a\rb"},
        {"CRLF ending the value", "main", "title", "a\r\n"},
        {"line break in the key", "main", "ti\ntle", "v"},
        {"line break in the section", "ma\rin", "title", "v"},
        {"'=' in the key", "main", "a=b", "v"},
        {"key that reads as a comment", "main", " ;title", "v"},
        {"key that reads as a header", "main", "[title", "v]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrivateProfile::Write(file, c.section, c.key, c.value), std::nullopt);
    }
}
