/*
 * Checks which date texts are parsed or refused, and that dates convert to text, to day counts and
 * back, and across months.
 */
#include "screenkit/text/calendar_date.h"

#include <gtest/gtest.h>

namespace screenkit {
namespace {

TEST(CalendarDate, CommandDatesAreRecordDatesOrIsoDatesInTheRecordYears) {
    struct Case {
        const char* text;
        std::optional<CalendarDate> date;
    };
    // Two-digit years turn at 69: "68" gives 2068 and "69" gives 1969. The ISO form keeps to the
    // same span, 1969 to 2068, so 1968-12-31 and 2069-01-01 are refused though they are real days.
    const Case cases[] = {
        {"92 02 02", CalendarDate{1992, 2, 2}},
        {"68 12 31", CalendarDate{2068, 12, 31}},
        {"69 01 01", CalendarDate{1969, 1, 1}},
        {"2025-04-10", CalendarDate{2025, 4, 10}},
        {"2000-02-29", CalendarDate{2000, 2, 29}},
        {"1900-02-29", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"1968-12-31", std::nullopt},
        {"2069-01-01", std::nullopt},
        {"95 13 01", std::nullopt},
        {"95 04 31", std::nullopt},
        {"95 00 10", std::nullopt},
        {"1995 03 01", std::nullopt},
        {"950301", std::nullopt},
        {"95 3 1", std::nullopt},
        {"next week", std::nullopt},
        {"", std::nullopt},
        {"2025-04-10 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(commandDate(c.text), c.date) << c.text;
    EXPECT_EQ(recordDate("2025-04-10"), std::nullopt) << "a record's date is YY MM DD alone";
}

TEST(CalendarDate, TextsAndDayCountsGoBothWays) {
    const CalendarDate date{2004, 2, 29};
    EXPECT_EQ(recordDateText(date), "04 02 29");
    EXPECT_EQ(isoDateText(date), "2004-02-29");
    // Figures from a calendar: 1970-01-01 is day 0, 2000-03-01 is day 11017.
    EXPECT_EQ(daysSinceEpoch({1970, 1, 1}), 0);
    EXPECT_EQ(daysSinceEpoch({2000, 3, 1}), 11017);
    EXPECT_EQ(daysSinceEpoch({1969, 12, 31}), -1);
    // The walk starts at day -365, so counts below zero must convert back too. A step of 37 days
    // lands on varying days of the month.
    for (long d = daysSinceEpoch({1969, 1, 1}); d <= daysSinceEpoch({2068, 12, 31}); d += 37)
        EXPECT_EQ(daysSinceEpoch(dateOfDays(d)), d);
    // February has no day 31, so the day drops to the month's last, 29 in a leap year.
    EXPECT_EQ(addMonths({2024, 1, 31}, 1), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(addMonths({2024, 11, 15}, 14), (CalendarDate{2026, 1, 15}));
}

}  // namespace
}  // namespace screenkit
