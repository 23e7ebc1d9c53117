/*
 * Sorts small record tables by date and compares where each record ended. The helper fill stamps
 * every record with its original position, and order reads those stamps back, so an expected list
 * of 3, 2, 1 means that the third record now stands first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dated_records.h"
#include "fundbook/calc/record_sort.h"

using fundbook::Portfolio;
using sort_tests::fill;
using sort_tests::order;

TEST(RecordSort, PutsRecordsInTheOrderTheShellSortLeaves) {
    struct Case {
        const char* what;
        std::vector<std::string> dates;
        std::vector<int> expected;
    };
    // In the last case 99 counts as 1999 and 01 as 2001, while "9 1 1" is compared as it stands
    // and ends behind both.
    const Case cases[] = {
        {"three dates", {"93 01 05", "92 11 30", "92 02 02"}, {3, 2, 1}},
        // X, Y, Z, W dated 2, 2, 1, 3 end as Z, Y, X, W.
        {"equal dates change places", {"2", "2", "1", "3"}, {3, 2, 1, 4}},
        {"a blank ranks before a digit", {"920202", "92 02 02"}, {2, 1}},
        {"shorter text first", {"92 02 021", "92 02 02"}, {2, 1}},
        {"already sorted, equal dates kept", {"1", "2", "2", "2", "3"}, {1, 2, 3, 4, 5}},
        {"one record", {"x"}, {1}},
        {"reversed", {"9", "8", "7", "6", "5", "4", "3", "2", "1"}, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Two-digit years: 69 to 99 are the 1900s, 00 to 68 the 2000s.
        {"across 2000", {"99 12 31", "01 03 15", "98 06 30"}, {3, 1, 2}},
        {"the edges of the centuries", {"00 01 01", "68 12 31", "69 01 01", "99 12 31"}, {3, 4, 1, 2}},
        {"within the 2000s as text", {"05 01 01", "00 06 30", "050101"}, {2, 1, 3}},
        {"a date without a two-digit year keeps its text", {"01 01 01", "9 1 1", "99 01 01"}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        Portfolio p;
        fill(p, c.dates);
        fundbook::sortRecordTable(p);
        EXPECT_EQ(order(p), c.expected) << c.what;
    }
}

TEST(RecordSort, MarkedRecordEndsLastWhateverItsDate) {
    Portfolio p;
    fill(p, {"93", "90", "95", "91", "92"});
    // Record 2 has the earliest date, 90, yet goes last; the others follow by date. The result
    // equals the marked record's new position.
    EXPECT_EQ(fundbook::sortRecordTable(p, 2), 5);
    EXPECT_EQ(order(p), (std::vector<int>{4, 5, 1, 3, 2}));

    fill(p, {"93", "90", "95"});
    EXPECT_EQ(fundbook::sortRecordTable(p, 3), 3);
    EXPECT_EQ(order(p), (std::vector<int>{2, 1, 3}));
}

TEST(RecordSort, RecordsBeyondTheCountAreNotTouched) {
    Portfolio p;
    fill(p, {"3", "2", "1"});
    // Lowering the count leaves the third record outside the table. Its date would otherwise put
    // it first.
    p.recordCount = 2;
    fundbook::sortRecordTable(p);
    EXPECT_EQ(p.record(1).dateText, "2");
    EXPECT_EQ(p.record(2).dateText, "3");
    EXPECT_EQ(p.record(3).dateText, "1");
}
