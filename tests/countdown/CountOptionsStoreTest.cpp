/*
 * Checks how count options are read from and written to the [more] section of a config file. Each
 * case puts literal bytes into a temporary config, reads them through ReadCountOptions, and
 * compares the options or the error. The writing tests pass WriteCountOptions the options before
 * and after a change and compare the file byte for byte, so that untouched text and line ends are
 * covered too.
 */
#include <gtest/gtest.h>

#include "Files.h"
#include "TempConfig.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/Errors.h"
#include "countdown/StagesText.h"

namespace {

// A missing section or key gives the default, so a file with only [main] reads as plain seconds
// without overtime. A blank before the number, as in "digits= 2", is skipped.
TEST(CountOptionsStore, ReadsTheKeptChoicesAndTheDesignedCountWithoutThem)
{
    struct TCase {
        const char* file;
        bool overtime;
        TDigitsFormat digits;
    };
    const TCase cases[] = {
        {"[main]\r\ntime=60\r\n", false, TDigitsFormat::Seconds},
        {"[more]\r\novertime=1\r\n", true, TDigitsFormat::Seconds},
        {"[more]\r\novertime=0\r\ndigits=1\r\n", false, TDigitsFormat::MinutesSeconds},
        {"[more]\r\ndigits= 2\r\n", false, TDigitsFormat::HoursMinutesSeconds},
    };
    for (const TCase& c : cases) {
        TTempConfig config(c.file);
        const TCountOptions options = ReadCountOptions(*config.Store());
        EXPECT_EQ(options.overtime, c.overtime) << c.file;
        EXPECT_EQ(options.digits, c.digits) << c.file;
    }
}

// Overtime takes only 0 or 1, and digits=3 is one past the hours format. Such values throw instead
// of falling back to the default.
TEST(CountOptionsStore, AValueThatIsNoChoiceIsAnError)
{
    for (const char* file : {"[more]\r\novertime=yes\r\n", "[more]\r\novertime=2\r\n", "[more]\r\ndigits=-1\r\n",
                             "[more]\r\ndigits=3\r\n"}) {
        TTempConfig config(file);
        EXPECT_THROW(ReadCountOptions(*config.Store()), EConvertError) << file;
    }
}

TEST(CountOptionsStore, WritesOnlyWhatChanged)
{
    // Its own line ends are kept, as in [main].
    const std::string designed = "[main]\n\ttime=60  \n";
    TTempConfig config(designed);
    TCountOptions options;
    // What to write is decided by comparing the two options, so equal ones leave even the tab and
    // trailing blanks as they were.
    WriteCountOptions(*config.Store(), options, options);
    EXPECT_EQ(FileBytes(config.Path()), designed);

    TCountOptions minutes = options;
    minutes.digits = TDigitsFormat::MinutesSeconds;
    // The section is created with the file's bare \n, and only the changed key goes in: no
    // overtime=0 appears.
    WriteCountOptions(*config.Store(), options, minutes);
    EXPECT_EQ(FileBytes(config.Path()), designed + "[more]\ndigits=1\n");

    TCountOptions overtime = minutes;
    overtime.overtime = true;
    WriteCountOptions(*config.Store(), minutes, overtime);
    EXPECT_EQ(FileBytes(config.Path()), designed + "[more]\ndigits=1\novertime=1\n");
    EXPECT_EQ(ReadCountOptions(*config.Store()).overtime, true);
}

TEST(CountOptionsStore, ReadsTheWarningStages)
{
    struct TCase {
        const char* file;
        // Reading and writing back normalises: colours become lower case and 120:30 becomes 7230
        // seconds.
        std::string stages; // as written back
        std::size_t count;
    };
    const TCase cases[] = {
        {"[more]\r\novertime=1\r\n", "", 0},
        {"[more]\r\nstages=\r\n", "", 0},
        {"[more]\r\nstages=300,#FF8000,2,还剩5分钟;60,#ff0000,0,最后1分钟\r\n",
         "300,#ff8000,2,还剩5分钟;60,#ff0000,0,最后1分钟", 2},
        {"[more]\r\nstages=10,#00ff00,3,\r\n", "10,#00ff00,3,", 1},
        // Minutes and seconds, as a count in minutes reads, kept as seconds.
        {"[more]\r\nstages=5:00,#ff8000,0,a;0:09,#ff0000,0,b;120:30,#ffffff,0,c\r\n",
         "300,#ff8000,0,a;9,#ff0000,0,b;7230,#ffffff,0,c", 3},
        // The text is all after the third comma.
        {"[more]\r\nstages=0,#123456,1,a,b\r\n", "0,#123456,1,a,b", 1},
        // 期中考试 in GBK, as a Chinese Windows writes it.
        {"[more]\r\nstages=5,#ffffff,0,\xC6\xDA\xD6\xD0\xBF\xBC\xCA\xD4\r\n", "5,#ffffff,0,期中考试", 1},
    };
    for (const TCase& c : cases) {
        TTempConfig config(c.file);
        const TCountOptions options = ReadCountOptions(*config.Store());
        ASSERT_EQ(options.stages.size(), c.count) << c.file;
        EXPECT_EQ(StagesText(options.stages), c.stages) << c.file;
    }

    // Fields are checked directly here, since a reader and writer sharing one mistake would still
    // agree in the table above. Cue 0 means no cue.
    TTempConfig config("[more]\r\nstages=300,#ff8000,2,还剩5分钟;60,#ff0000,0,最后1分钟\r\n");
    const std::vector<TWarningStage> stages = ReadCountOptions(*config.Store()).stages;
    EXPECT_EQ(stages[0].secondsLeft, 300);
    EXPECT_EQ(stages[0].colour, 0xff8000U);
    EXPECT_EQ(stages[0].cue, TCue::LastSecondsCue);
    EXPECT_EQ(stages[0].text, "还剩5分钟");
    EXPECT_EQ(stages[1].cue, std::nullopt);
}

// Covers missing fields, malformed colours, cues outside 0 to 3, a trailing semicolon and bad
// times. Seconds after a colon need two digits below 60, and 99999999:00 would be 5999999940 s,
// beyond a signed 32-bit integer.
TEST(CountOptionsStore, StagesThatAreNoStagesAreAnError)
{
    for (const char* value :
         {"x", "300", "300,#ff8000,2", "-1,#ff8000,2,a", "300,ff8000,2,a", "300,#ff800,2,a", "300,#ff80zz,2,a",
          "300,#ff8000,4,a", "300,#ff8000,-1,a", "300,#ff8000,2,a;", "300,#ff8000,,a", "5:60,#ff8000,0,a",
          "5:0,#ff8000,0,a", ":30,#ff8000,0,a", "5:,#ff8000,0,a", "-1:00,#ff8000,0,a", "1:2:03,#ff8000,0,a",
          "99999999:00,#ff8000,0,a"}) {
        TTempConfig config(std::string("[more]\r\nstages=") + value + "\r\n");
        try {
            ReadCountOptions(*config.Store());
            ADD_FAILURE() << value;
        } catch (const EConvertError& error) {
            // The message quotes the whole value, not just the stage or field that failed.
            EXPECT_EQ(error.what(), "'" + std::string(value) + "' is not a valid integer value");
        }
    }
}

TEST(CountOptionsStore, WritesTheStagesOnlyWhenTheyChanged)
{
    const std::string designed = "[main]\r\ntime=60\r\n[more]\r\novertime=1\r\n";
    TTempConfig config(designed);
    TCountOptions before = ReadCountOptions(*config.Store());
    WriteCountOptions(*config.Store(), before, before);
    EXPECT_EQ(FileBytes(config.Path()), designed);

    TCountOptions after = before;
    after.stages = {{300, 0xff8000, TCue::LastSecondsCue, "还剩5分钟"}, {60, 0xff0000, std::nullopt, "最后1分钟"}};
    WriteCountOptions(*config.Store(), before, after);
    EXPECT_EQ(FileBytes(config.Path()), designed + "stages=300,#ff8000,2,还剩5分钟;60,#ff0000,0,最后1分钟\r\n");
    EXPECT_EQ(StagesText(ReadCountOptions(*config.Store()).stages), StagesText(after.stages));

    // Clearing the stages leaves an empty "stages=" instead of removing the key; it reads back as
    // no stages.
    TCountOptions none = after;
    none.stages.clear();
    WriteCountOptions(*config.Store(), after, none);
    EXPECT_EQ(FileBytes(config.Path()), designed + "stages=\r\n");
    EXPECT_TRUE(ReadCountOptions(*config.Store()).stages.empty());
}

} // namespace
