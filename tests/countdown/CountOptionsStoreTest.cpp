#include <gtest/gtest.h>

#include "Files.h"
#include "TempConfig.h"
#include "countdown/CountOptionsStore.h"
#include "countdown/Errors.h"

namespace {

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
    WriteCountOptions(*config.Store(), options, options);
    EXPECT_EQ(FileBytes(config.Path()), designed);

    TCountOptions minutes = options;
    minutes.digits = TDigitsFormat::MinutesSeconds;
    WriteCountOptions(*config.Store(), options, minutes);
    EXPECT_EQ(FileBytes(config.Path()), designed + "[more]\ndigits=1\n");

    TCountOptions overtime = minutes;
    overtime.overtime = true;
    WriteCountOptions(*config.Store(), minutes, overtime);
    EXPECT_EQ(FileBytes(config.Path()), designed + "[more]\ndigits=1\novertime=1\n");
    EXPECT_EQ(ReadCountOptions(*config.Store()).overtime, true);
}

} // namespace
