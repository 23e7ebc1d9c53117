#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

// A day of the calendar, with its full year. Records keep dates as "YY MM DD" text; the
// command line also takes ISO dates; both become this for the date arithmetic.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// Two-digit years as the portfolio's record sort reads them: 69 to 99 are 1969 to 1999, 00 to 68 are
// 2000 to 2068. A record can name no other year.
constexpr int FirstRecordYear = 1969;
constexpr int LastRecordYear = 2068;
int yearOfTwoDigits(int twoDigits);

bool isRealDate(int year, int month, int day);

// "YY MM DD" (single blanks, a real month and day) or ISO "YYYY-MM-DD" within the years a
// record can hold; anything else is no date.
std::optional<CalendarDate> commandDate(std::string_view text);

// An ISO date "YYYY-MM-DD" of any year from 1583, the first whole Gregorian year.
std::optional<CalendarDate> isoDate(std::string_view text);

// The date a record's text holds, read by the two-digit-year rule; nothing when the text
// (which the editor takes unchecked) is not "YY MM DD" with a real month and day.
std::optional<CalendarDate> recordDate(std::string_view dateText);

std::string recordDateText(const CalendarDate& date);  // "YY MM DD"
std::string isoDateText(const CalendarDate& date);     // "YYYY-MM-DD"

// Days since 1970-01-01, for spans between dates; and back.
long daysSinceEpoch(const CalendarDate& date);
CalendarDate dateOfDays(long days);
// The same day `months` months later, or the month's last day when it has no such day.
CalendarDate addMonths(const CalendarDate& date, long months);

}  // namespace screenkit
