/*
 * Tests the checker itself as well as the profile writer: WriteViolation takes the text before a
 * write, the write and the text after, and answers with a complaint or an empty string. One test
 * hands it what PrivateProfile::Write really produced and wants silence. Another hands it results
 * spoiled by hand and wants a complaint that names the damage. The last plays the files of the
 * corpus folder through RunProfileScenario, where later steps work on the file the earlier ones
 * left. The sample texts at the top are shared, so changing one changes what the spoiled results
 * are compared with.
 */
#include "Files.h"
#include "ProfileInvariants.h"
#include "ProfileScenario.h"
#include "settings/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A corpus that went missing or empty would pass unnoticed.
constexpr std::size_t MinimumSeeds = 12;

const std::string Before = "; top\r\n[main]\r\ntitle=Old\r\ntime=60\r\n\r\n[other]\r\nk=1\r\n";
// The name stands without '=', with blanks on both sides, so a write has to complete this line and
// still leave the rest of it alone.
const std::string BareTime = "[main]\r\n  time \r\ntitle=Old\r\n";
// Only the first section of a name and the first line of a key count.
const std::string Repeated = "[main]\r\na=1\r\na=2\r\n[other]\r\nk=1\r\n[MAIN]\r\nb=3\r\na=4\r\n";

} // namespace

// The checks the fuzz target relies on must hold for the real writer and
// notice each way a writer can go wrong.
TEST(ProfileInvariants, AcceptTheRealWriter)
{
    // In turn: a key that exists, a key missing from an existing section, a missing section, and
    // names in another case or with blanks around them, with a value that carries its own quotes
    // and blanks.
    for (const TProfileWrite& write : std::vector<TProfileWrite>{{"main", "title", "New"},
                                                                 {"main", "color", "red"},
                                                                 {"new", "k", "v"},
                                                                 {" MAIN ", "Time", " \"x\" "}}) {
        SCOPED_TRACE(write.section + "/" + write.key);
        EXPECT_EQ(
            WriteViolation(Before, write, PrivateProfile::Write(Before, write.section, write.key, write.value)),
            "");
    }
    const TProfileWrite time{"main", "time", "'90'"};
    EXPECT_EQ(WriteViolation(BareTime, time, PrivateProfile::Write(BareTime, time.section, time.key, time.value)),
              "");
    // Here a occurs twice in the first [main] and again in [MAIN]. The only b is in [MAIN] and the
    // only k in [other], so for [main] both count as missing.
    for (const TProfileWrite& write :
         std::vector<TProfileWrite>{{"main", "a", "5"}, {"main", "b", "6"}, {"Main", "k", "7"}}) {
        SCOPED_TRACE(write.key);
        EXPECT_EQ(WriteViolation(Repeated, write,
                                 PrivateProfile::Write(Repeated, write.section, write.key, write.value)),
                  "");
    }
}

TEST(ProfileInvariants, NoticeABrokenWrite)
{
    const TProfileWrite title{"main", "title", "New"};
    const TProfileWrite color{"main", "color", "red"};
    const struct {
        const char* what;
        TProfileWrite write;
        // Holds nullopt where the writer is taken to have refused.
        std::optional<std::string> after;
        // Only a fragment of the expected complaint; the wording around it may change freely.
        const char* complaint;
    } broken[] = {
        {"value not stored", title, Before, "reads back as \"Old\""},
        {"comment touched too", title, "; TOP\r\n[main]\r\ntitle=New\r\ntime=60\r\n\r\n[other]\r\nk=1\r\n",
         "more than one line"},
        {"other key lost", title, "; top\r\n[main]\r\ntitle=New\r\n\r\n[other]\r\nk=1\r\n", "[main] time"},
        {"line ending changed", title, "; top\r\n[main]\r\ntitle=New\ntime=60\r\n\r\n[other]\r\nk=1\r\n",
         "line ending changed"},
        {"key name rewritten",
         {"main", "TITLE", "New"},
         "; top\r\n[main]\r\nTITLE=New\r\ntime=60\r\n\r\n[other]\r\nk=1\r\n",
         "before its '='"},
        {"blank line added", title, "; top\r\n[main]\r\ntitle=New\r\n\r\ntime=60\r\n\r\n[other]\r\nk=1\r\n",
         "other than the key's"},
        {"new key in the wrong section", color, Before + "color=red\r\n", "reads back as nothing"},
        {"new key with another ending", color,
         "; top\r\n[main]\r\ntitle=Old\r\ntime=60\r\ncolor=red\n\r\n[other]\r\nk=1\r\n", "inserted lines"},
        {"line break written", {"main", "title", "a\nb"}, "; top\r\n[main]\r\ntitle=a\nb\r\n", "line break"},
        {"plain write refused", title, std::nullopt, "refused"},
        {"new section ahead of the last line",
         {"new", "k", "v"},
         "; top\r\n[main]\r\ntitle=Old\r\ntime=60\r\n\r\n[other]\r\n[new]\r\nk=v\r\nk=1\r\n",
         "[other] k reads differently"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        // Every row starts from Before, including the one with a line break in its value, whose
        // result has also lost time and [other] but must still be reported for the break.
        const std::string violation = WriteViolation(Before, c.write, c.after);
        // An empty violation fails here too, since no fragment is found in it.
        EXPECT_NE(violation.find(c.complaint), std::string::npos) << "got: \"" << violation << "\"";
    }

    // Files whose other lines hold the trap.
    const TProfileWrite time{"main", "time", "90"};
    // These rows bring their own starting text. In the last one b=6 replaces the line a=1, so the
    // first a left in [main] is a=2 and a reads 2 instead of 1.
    const struct {
        const char* what;
        const std::string& before;
        TProfileWrite write;
        std::string after;
        const char* complaint;
    } shaped[] = {
        {"second key after the bare line", BareTime, time, "[main]\r\n  time \r\ntitle=Old\r\ntime=90\r\n",
         "bare line"},
        {"bare line rewritten whole", BareTime, time, "[main]\r\ntime=90\r\ntitle=Old\r\n", "after its name"},
        {"first of a repeated key overwritten",
         Repeated,
         {"main", "b", "6"},
         "[main]\r\nb=6\r\na=2\r\n[other]\r\nk=1\r\n[MAIN]\r\nb=3\r\na=4\r\n",
         "[main] a reads differently"},
    };
    for (const auto& c : shaped) {
        SCOPED_TRACE(c.what);
        const std::string violation = WriteViolation(c.before, c.write, c.after);
        EXPECT_NE(violation.find(c.complaint), std::string::npos) << "got: \"" << violation << "\"";
    }
}

TEST(ProfileCorpus, EverySeedKeepsTheRules)
{
    std::size_t seeds = 0;
    // The folder comes from a macro the build must define. A missing folder makes the iterator
    // throw, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(KELVO_SETTINGS_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(RunProfileScenario(FileBytes(entry.path())), "");
        ++seeds;
    }
    // A lower bound, so seeds can be added without touching the constant.
    EXPECT_GE(seeds, MinimumSeeds);
}
