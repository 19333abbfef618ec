/*
 * Pins down how text becomes a 32-bit count and how a count becomes clock text. TryParseInteger
 * reports a bad text as an empty optional and ParseInteger by throwing; the same lists run through
 * both, so the two must agree.
 */
#include <gtest/gtest.h>

#include <climits>

#include "countdown/ClockText.h"
#include "countdown/Errors.h"
#include "countdown/IntegerText.h"

namespace {

TEST(IntegerText, AcceptsBlanksSignAndDigitsWithinThirtyTwoBits)
{
    const std::pair<const char*, std::int32_t> valid[] = {
        {"300", 300},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"   42", 42},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [text, value] : valid) {
        EXPECT_EQ(TryParseInteger(text), value) << '"' << text << '"';
        EXPECT_EQ(ParseInteger(text), value);
    }
}

TEST(IntegerText, RejectsEverythingElse)
{
    // The first two are one past either limit. Blanks are accepted only as leading spaces, so "42
    // " and the tab before 42 fail, and full-width digits do not count as digits.
    const char* const invalid[] = {
        "2147483648", "-2147483649", "99999999999999999999",
        "",           " ",           "-",
        "42 ",        "4 2",         "1.5",
        "abc",        "\t42",        "0x10",
        "--1",        "６０",
    };
    for (const char* text : invalid) {
        EXPECT_FALSE(TryParseInteger(text).has_value()) << '"' << text << '"';
        EXPECT_THROW(ParseInteger(text), EConvertError) << '"' << text << '"';
    }
}

TEST(IntegerText, TheErrorNamesTheOffendingText)
{
    try {
        ParseInteger("1分钟");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1分钟' is not a valid integer value");
    }
}

TEST(ClockText, ShowsHoursMinutesSecondsWithinADay)
{
    // The clock shows the magnitude modulo a day: for -86401, 86401 - 86400 leaves 1. The
    // magnitude of INT_MIN, 2147483648, does not fit a signed 32-bit integer; modulo 86400 it is
    // 11648 s, or 03:14:08.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "00:00:00"},      {59, "00:00:59"},      {300, "00:05:00"},     {3600, "01:00:00"},
        {86399, "23:59:59"},  {86400, "00:00:00"},   {90061, "01:01:01"},   {-1, "00:00:01"},
        {-86401, "00:00:01"}, {INT_MAX, "03:14:07"}, {INT_MIN, "03:14:08"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ClockText(seconds), text) << seconds;
}

} // namespace
