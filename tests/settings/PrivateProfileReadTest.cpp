/*
 * Checks PrivateProfile::Read on file texts held in memory, without any file on disk. Each test
 * passes a table of cases to ExpectReads, which asks for one key per case and compares the result.
 * The tables go from finding names and splitting lines to trimming values, dropping quotes,
 * choosing among duplicates and skipping a byte order mark.
 */
#include "settings/PrivateProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    // nullopt means that the key was not found, which differs from an empty string for a key that
    // is there without a value.
    std::optional<std::string> expected;
};

void ExpectReads(const std::vector<TReadCase>& cases)
{
    for (const TReadCase& c : cases) {
        // Names the case in a failure message. EXPECT_EQ does not stop the loop, so one run
        // reports all the failing cases of a table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrivateProfile::Read(c.file, c.section, c.key), c.expected);
    }
}

} // namespace

// Only ASCII letters match in either case: the two accented letters differ in their last byte and
// stay different names. A line such as "[other" opens no section, so the k below it still belongs
// to main. In "[a]b]" the last bracket closes the header, which makes the name "a]b".
TEST(PrivateProfileRead, MatchesNamesAsWindowsDoes)
{
    ExpectReads({
        {"exact names", "[main]\r\ntitle=Hello\r\n", "main", "title", "Hello"},
        {"ASCII case ignored", "[MAIN]\r\nTiTlE=Hello\r\n", "Main", "TITLE", "Hello"},
        {"other bytes compare exactly", "[main]\r\n\xC3\xA9=x\r\n", "main", "\xC3\x89", std::nullopt},
        {"blanks around the asked names", "[main]\r\ntitle=Hello\r\n", " main\t", "\ttitle ", "Hello"},
        {"blanks inside the header and around key and value", "[ main\t]\r\n  title \t=  Hello World \t\r\n",
         "main", "title", "Hello World"},
        {"header name runs to the last bracket", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
        {"text after the last bracket", "[main] ; note\r\nk=1\r\n", "main", "k", "1"},
        {"bracket line without a closing bracket is no header", "[main]\r\n[other\r\nk=1\r\n", "main", "k", "1"},
        {"missing section", "[other]\r\nk=1\r\n", "main", "k", std::nullopt},
        {"missing key", "[main]\r\nk=1\r\n", "main", "title", std::nullopt},
        {"empty file", "", "main", "k", std::nullopt},
    });
}

// In the mixed case the lone CR ends the header, the LF ends the title, the CRLF after it ends an
// empty line, and the last line has no ending at all.
TEST(PrivateProfileRead, SplitsLinesAtEveryKindOfEnding)
{
    ExpectReads({
        {"LF", "[main]\ntitle=a\nk=b\n", "main", "k", "b"},
        {"lone CR", "[main]\rtitle=a\rk=b\r", "main", "k", "b"},
        {"mixed", "[main]\rtitle=a\n\r\nk=b", "main", "k", "b"},
        {"blank and indented lines", "\r\n \t\r\n [main]\r\n\r\n\ttitle=x\r\n", "main", "title", "x"},
    });
}

// A semicolon starts a comment only as the first character after any blanks; further on it belongs
// to the value. A line without '=' is passed over, so "time" does not stop the search before
// "time=60". The last case ends in bytes that are not valid UTF-8, so the reader must not check or
// convert them.
TEST(PrivateProfileRead, TakesValuesAsWindowsDoes)
{
    ExpectReads({
        {"present but empty", "[main]\r\nk=\r\n", "main", "k", ""},
        {"only blanks", "[main]\r\nk =  \t\r\n", "main", "k", ""},
        {"line without '=' is no key", "[main]\r\nk\r\n", "main", "k", std::nullopt},
        {"nor does it hide a later key", "[main]\r\ntime\r\ntime=60\r\n", "main", "time", "60"},
        {"split at the first '='", "[main]\r\nk=a=b\r\n", "main", "k", "a=b"},

        {"inline comment stays", "[main]\r\nk=v ;x\r\n", "main", "k", "v ;x"},
        {"'#' is no comment", "[main]\r\n#k=v\r\n", "main", "#k", "v"},
        {"comment line", "[main]\r\n;k=hidden\r\n", "main", ";k", std::nullopt},
        {"indented comment line", "[main]\r\n \t;k=hidden\r\n", "main", ";k", std::nullopt},
        {"bytes pass through", "[main]\r\nk=\xE5\x80\x92\xE8\xAE\xA1\xE6\x97\xB6 \xB5\xB9\r\n", "main", "k",
         "\xE5\x80\x92\xE8\xAE\xA1\xE6\x97\xB6 \xB5\xB9"},
    });
}

// Blanks are trimmed first and one pair of quotes is dropped after that, so blanks inside the
// quotes survive: "  \" padded \"  " gives " padded ". A pair takes two characters, so a lone
// quote, which is both the first and the last character, stays.
TEST(PrivateProfileRead, DropsAMatchingPairOfDoubleOrSingleQuotes)
{
    ExpectReads({
        {"double quotes", "[main]\r\nk=\"quoted\"\r\n", "main", "k", "quoted"},
        {"single quotes", "[main]\r\ntime='300'\r\n", "main", "time", "300"},
        {"quotes dropped after trimming", "[main]\r\nk=  \" padded \"  \r\n", "main", "k", " padded "},
        {"single quotes after trimming", "[main]\r\nk= \t' padded '\t\r\n", "main", "k", " padded "},
        {"two double quotes give empty", "[main]\r\nk=\"\"\r\n", "main", "k", ""},
        {"two single quotes give empty", "[main]\r\nk=''\r\n", "main", "k", ""},
        {"one pair only", "[main]\r\nk='\"x\"'\r\n", "main", "k", "\"x\""},
        {"a lone double quote stays", "[main]\r\nk=\"\r\n", "main", "k", "\""},
        {"a lone single quote stays", "[main]\r\nk='\r\n", "main", "k", "'"},
        {"an unmatched quote stays", "[main]\r\nk=\"open\r\n", "main", "k", "\"open"},
        {"quotes of two kinds stay", "[main]\r\nk='mixed\"\r\n", "main", "k", "'mixed\""},
        {"inner quotes stay", "[main]\r\nk=it's\r\n", "main", "k", "it's"},
    });
}

// The search ends with the first section of the name, even if the key is missing there: with a=1
// in main and k=2 in a later MAIN, k is not found.
TEST(PrivateProfileRead, FirstMatchWins)
{
    ExpectReads({
        {"first key", "[main]\r\nk=1\r\nK=2\r\n", "main", "k", "1"},
        {"later duplicate section not searched", "[main]\r\na=1\r\n[MAIN]\r\nk=2\r\n", "main", "k", std::nullopt},
        {"first of duplicate sections", "[main]\r\na=1\r\n[main]\r\na=2\r\n", "main", "a", "1"},
        {"section ends at the next header", "[main]\r\n[x]\r\nk=1\r\n", "main", "k", std::nullopt},
        {"keys above the first section", "k=1\r\n[main]\r\n", "main", "k", std::nullopt},
    });
}

// Just one mark is dropped. With two, line one starts with the second mark and not with a bracket,
// so it is no header and k=1 belongs to no section.
TEST(PrivateProfileRead, SkipsOnlyALeadingByteOrderMark)
{
    ExpectReads({
        {"at the start", "\xEF\xBB\xBF[main]\r\nk=1\r\n", "main", "k", "1"},
        {"a second one is part of line one", "\xEF\xBB\xBF\xEF\xBB\xBF[main]\r\nk=1\r\n", "main", "k",
         std::nullopt},
        {"later in the file it is part of the name", "[main]\r\n\xEF\xBB\xBFk=1\r\n", "main", "\xEF\xBB\xBFk",
         "1"},
    });
}
