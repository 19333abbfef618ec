// The running count's record as the state file holds it.
#include <gtest/gtest.h>

#include "recovery/CountRecordText.h"

namespace {

// 2027-01-01 09:00:00 UTC.
constexpr std::int64_t NineOClock = 1798794000000;

// The shared sample: 105 minutes from 9:00 with 12 minutes of suspension, so it ends at 10:57 UTC.
// The pause, the times line and the extra percents keep their defaults, and tests that need them
// set them on a copy. Literal numbers in the tests below follow from these values and must change
// with them.
TCountRecord ExamRecord()
{
    TCountRecord record;
    record.times.startUtcMs = NineOClock;
    record.times.durationSeconds = 6300;
    record.times.suspendedMs = 720000;
    record.durationText = "6300";
    record.options.overtime = true;
    record.options.digits = TDigitsFormat::HoursMinutesSeconds;
    // The first text holds a comma, the character that also separates a stage's fields, and the
    // second stage has neither cue nor text: both must survive writing and reading.
    record.options.stages = {{600, 0xff8000, TCue::TickCue, "还剩10分钟, 请检查"},
                             {60, 0xff0000, std::nullopt, ""}};
    return record;
}

// Compares member by member so that a failure names the one that differs. A member added to the
// record needs a line here, or its loss goes unnoticed.
void ExpectSame(const TCountRecord& a, const TCountRecord& b, const std::string& what)
{
    EXPECT_EQ(a.times.startUtcMs, b.times.startUtcMs) << what;
    EXPECT_EQ(a.times.durationSeconds, b.times.durationSeconds) << what;
    EXPECT_EQ(a.times.suspendedMs, b.times.suspendedMs) << what;
    EXPECT_EQ(a.times.pausedSinceUtcMs, b.times.pausedSinceUtcMs) << what;
    EXPECT_EQ(a.durationText, b.durationText) << what;
    EXPECT_EQ(a.options.overtime, b.options.overtime) << what;
    EXPECT_EQ(a.options.digits, b.options.digits) << what;
    // Fatal, because the loop indexes b by a's size. It leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(a.options.stages.size(), b.options.stages.size()) << what;
    for (std::size_t i = 0; i < a.options.stages.size(); ++i) {
        EXPECT_EQ(a.options.stages[i].secondsLeft, b.options.stages[i].secondsLeft) << what;
        EXPECT_EQ(a.options.stages[i].colour, b.options.stages[i].colour) << what;
        EXPECT_EQ(a.options.stages[i].cue, b.options.stages[i].cue) << what;
        EXPECT_EQ(a.options.stages[i].text, b.options.stages[i].text) << what;
    }
    EXPECT_EQ(a.options.timesLine, b.options.timesLine) << what;
    EXPECT_EQ(a.options.extraPercents, b.options.extraPercents) << what;
}

TEST(CountRecord, IsWrittenAsVersionedLinesAReaderCanFollow)
{
    TCountRecord record = ExamRecord();
    // Paused at 9:30, 1800000 ms after the start. The end line does not count this open pause:
    // 1798794000000 + 6300000 + 720000 = 1798801020000.
    record.times.pausedSinceUtcMs = NineOClock + 1800000;
    // Comparing the whole text fixes the order of the lines too. A stage without a cue is written
    // with 0 and TickCue with 1; a semicolon separates the stages.
    EXPECT_EQ(CountRecordText(record), "version=1\n"
                                       "start=1798794000000\n"
                                       "duration=6300\n"
                                       "suspended=720000\n"
                                       "paused-since=1798795800000\n"
                                       "end=1798801020000\n"
                                       "duration-text=6300\n"
                                       "overtime=1\n"
                                       "digits=2\n"
                                       "stages=600,#ff8000,1,还剩10分钟, 请检查;60,#ff0000,0,\n");
}

TEST(CountRecord, ComesBackAsItWasKept)
{
    TCountRecord designed;
    designed.times.startUtcMs = NineOClock;
    designed.times.durationSeconds = 300;
    designed.durationText = "300";
    TCountRecord paused = ExamRecord();
    // 6300000 ms after 9:00 is 10:45, still before the end at 10:57 because of the 12 suspended
    // minutes.
    paused.times.pausedSinceUtcMs = NineOClock + 6300000;
    TCountRecord untilTen = ExamRecord();
    untilTen.durationText = "10:45";
    untilTen.options.digits = TDigitsFormat::MinutesSeconds;
    untilTen.options.overtime = false;
    TCountRecord withLine = ExamRecord();
    // The text expected in the test above has no line for these two options; this case carries
    // them through writing and reading.
    withLine.options.timesLine = TTimesLine::Seconds;
    withLine.options.extraPercents = {25, 50};
    const struct {
        const char* what;
        TCountRecord record;
    } cases[] = {{"the designed count", designed},
                 {"running", ExamRecord()},
                 {"paused", paused},
                 {"to a clock time", untilTen},
                 {"with the start and end line", withLine}};
    for (const auto& c : cases) {
        const std::optional<TCountRecord> back = ParseCountRecord(CountRecordText(c.record));
        // Fatal, because dereferencing an empty optional is undefined.
        ASSERT_TRUE(back) << c.what;
        ExpectSame(*back, c.record, c.what);
    }
}

// Any cut of a whole record, as a power cut during a write without the
// safe replace would leave it, is no record.
TEST(CountRecord, NoTruncatedRecordIsTaken)
{
    const std::string text = CountRecordText(ExamRecord());
    // The whole text must parse first, or the loop would pass for a record that is refused anyway.
    ASSERT_TRUE(ParseCountRecord(text));
    // Runs from the empty text to one that lacks just the final line break: every value is
    // complete there, and it is still no record.
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(ParseCountRecord(text.substr(0, length))) << length << ": " << text.substr(0, length);
}

TEST(CountRecord, ADamagedOrNewerRecordIsNotTrustedInPart)
{
    const std::string good = CountRecordText(ExamRecord());
    // Replaces one line's value and keeps its line break. The break before the key ties the search
    // to a line start. The key must be in the sample: otherwise find() gives npos, adding 1 wraps
    // to 0, and the first line is replaced instead. A paused-since line, which the sample lacks,
    // is therefore appended below.
    const auto with = [&good](const std::string& key, const std::string& value) {
        const std::size_t at = good.find("\n" + key + "=") + 1;
        const std::size_t end = good.find('\n', at);
        return good.substr(0, at) + key + "=" + value + good.substr(end);
    };
    // Drops the line together with its break, since a blank line left behind would be a second
    // reason to refuse the text.
    const auto without = [&good](const std::string& key) {
        const std::size_t at = good.find("\n" + key + "=") + 1;
        return good.substr(0, at) + good.substr(good.find('\n', at) + 1);
    };
    // The version line with its break is 10 characters, so substr(10) is the record without it.
    // Some values lie just past a limit: 2147483648 is one more than a signed 32-bit integer
    // holds, 946684799999 is one millisecond before 2000 UTC, and 31708800001 is one over 367
    // days. The refused pause lies 1001 ms before the start. The NUL case passes its length, 3,
    // because a plain literal would end at the NUL.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a newer version", "version=2\n" + good.substr(10)},
        {"version 01", "version=01\n" + good.substr(10)},
        {"no version line", good.substr(10)},
        {"the version not first", good.substr(10) + "version=1\n"},
        {"Windows line ends", with("start", "1798794000000\r")},
        {"a key twice", good + "digits=1\n"},
        {"an unknown key", good + "colour=red\n"},
        {"a line with no =", good + "stages\n"},
        {"a blank line", good + "\n"},
        {"a line that is no format", good + "line=3\n"},
        {"an extra that is no percent", good + "extra=25,0\n"},
        {"no start", without("start")},
        {"no duration", without("duration")},
        {"no end", without("end")},
        {"no stages", without("stages")},
        {"no duration text", without("duration-text")},
        {"letters for a number", with("duration", "63OO")},
        {"a sign", with("suspended", "+720000")},
        {"a negative suspend", with("suspended", "-1")},
        {"a leading zero", with("duration", "06300")},
        {"a blank in a number", with("duration", " 6300")},
        {"no seconds", with("duration", "0")},
        {"more seconds than a count holds", with("duration", "2147483648")},
        {"a number too long", with("start", "17987940000000000000000")},
        {"a start before 2000", with("start", "946684799999")},
        {"a suspend of years", with("suspended", "31708800001")},
        {"a pause before the key that started it", good + "paused-since=1798793998999\n"},
        {"an end that disagrees", with("end", "1798801020001")},
        {"overtime 2", with("overtime", "2")},
        {"digits 3", with("digits", "3")},
        {"a stage that is none", with("stages", "600,#ff80,1,x")},
        {"a stage with a cue that is none", with("stages", "600,#ff8000,9,x")},
        {"bytes that are no UTF-8", with("duration-text", "\xB6\xFE")},
        {"a control character", with("duration-text", "63\x01")},
        {"a NUL", with("duration-text", std::string("63\0", 3))},
        {"empty", ""},
        {"nothing but the version", "version=1\n"},
    };
    // Not fatal, so one run reports every damaged text that is wrongly accepted.
    for (const auto& c : cases)
        EXPECT_FALSE(ParseCountRecord(c.text)) << c.what << ":\n" << c.text;
}

} // namespace
