/*
 * Turns date text into CalendarDate values and back, and does day and month arithmetic on them.
 * Parsing goes in one order: digits proves the places, number reads them, and checked lets through
 * only days the calendar has, so a caller gets a real date or nothing. daysSinceEpoch and
 * dateOfDays are inverses that count years from March, which puts the leap day last.
 */
#include "screenkit/text/calendar_date.h"

#include <cstdio>

namespace screenkit {

namespace {

bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Checks nothing itself: digits must have passed the same range first, or other bytes would be
// counted in as digits.
int number(std::string_view text, std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

std::optional<CalendarDate> checked(int year, int month, int day) {
    if (!isRealDate(year, month, day)) return std::nullopt;
    return CalendarDate{year, month, day};
}

}  // namespace

int yearOfTwoDigits(int twoDigits) { return twoDigits >= 69 ? 1900 + twoDigits : 2000 + twoDigits; }

bool isRealDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<CalendarDate> recordDate(std::string_view t) {
    if (t.size() != 8 || !digits(t, 0, 2) || t[2] != ' ' || !digits(t, 3, 2) || t[5] != ' ' || !digits(t, 6, 2))
        return std::nullopt;
    return checked(yearOfTwoDigits(number(t, 0, 2)), number(t, 3, 2), number(t, 6, 2));
}

std::optional<CalendarDate> isoDate(std::string_view t) {
    if (t.size() != 10 || !digits(t, 0, 4) || t[4] != '-' || !digits(t, 5, 2) || t[7] != '-' || !digits(t, 8, 2))
        return std::nullopt;
    const int year = number(t, 0, 4);
    if (year < 1583) return std::nullopt;
    return checked(year, number(t, 5, 2), number(t, 8, 2));
}

std::optional<CalendarDate> commandDate(std::string_view t) {
    // Record text is 8 long, so length 10 with a dash picks the ISO form; testing the size first
    // keeps t[4] in range.
    if (t.size() == 10 && t[4] == '-') {
        const auto date = isoDate(t);
        if (!date || date->year < FirstRecordYear || date->year > LastRecordYear) return std::nullopt;
        return date;
    }
    return recordDate(t);
}

std::string recordDateText(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d %02d %02d", date.year % 100, date.month, date.day);
    return text;
}

std::string isoDateText(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// The proleptic Gregorian day count of Howard Hinnant's days_from_civil.
long daysSinceEpoch(const CalendarDate& date) {
    const long y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so a negative year is moved down first to get the floor: -1
    // gives -400 / 400 = -1.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    // Days before the month, with March as 0: April has mp 1, and (153 + 2) / 5 = 31.
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate dateOfDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    // Takes out the leap days before dividing. The era's last day, 146096, gives 145999 / 365 =
    // 399; without the last term it would come out as year 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CalendarDate addMonths(const CalendarDate& date, long months) {
    // Months counted from zero let the division carry the year: 2024-01-31 plus 1 is 24289, so
    // year 2024, month 2, and day 31 then drops to 29.
    const long index = date.year * 12L + (date.month - 1) + months;
    CalendarDate later{static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, date.day};
    while (!isRealDate(later.year, later.month, later.day)) --later.day;
    return later;
}

}  // namespace screenkit
