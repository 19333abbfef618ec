/*
 * Converts between instants, struct tm and TLocalTime for both wall clocks.
 */
#include "countdown/LocalTimeFields.h"

std::int64_t WholeSecondsOf(std::int64_t utcMs)
{
    // Plain division rounds towards zero; -1 ms must give second -1: (1 + 999) / 1000 is 1,
    // negated.
    return utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
}

TLocalTime LocalTimeOf(const std::tm& fields)
{
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

std::tm FieldsOf(const TLocalTime& local)
{
    std::tm fields{};
    // struct tm counts years from 1900 and months from 0.
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;
    return fields;
}
