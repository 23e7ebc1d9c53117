/*
 * Sorting is run on a scripted console, and both the messages it shows and the resulting order of
 * the records are checked. With an empty table it must pause for a key, so that test queues one
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/dated_records.h"
#include "fundbook/record_sort.h"
#include "support/scripted.h"

using fundbook::FundbookState;
using sort_tests::fill;
using sort_tests::order;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

TEST(RecordSort, NoRecordsShowsTheMessageAndPauses) {
    ScriptedConsole t;
    FundbookState state(t.console);
    t.backend.type("\r");
    fundbook::sortRecords(state);
    EXPECT_EQ(t.text(5, 30, 20), " No Records to Sort ");
    // No key left over proves that the message really waited for the Enter.
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

TEST(RecordSort, SortShowsItsWorkingMessageAndFlashesDone) {
    ScriptedConsole t;
    FundbookState state(t.console);
    fill(state.portfolio, {"92 02 02"});
    fundbook::sortRecords(state);
    EXPECT_EQ(trimRight(t.row(5)), std::string(24, ' ') + "Please wait, sorting data file.");
    EXPECT_NE(t.row(25).find(" Instruction carried out. "), std::string::npos);
    EXPECT_EQ(state.portfolio.record(1).dateText, "92 02 02");
}

TEST(RecordSort, MenuSortPutsTheNineteenNinetiesBeforeTwoThousand) {
    ScriptedConsole t;
    FundbookState state(t.console);
    fill(state.portfolio, {"01 03 15", "99 12 31", "00 01 01", "98 06 30"});
    fundbook::sortRecords(state);
    // The numbers are the positions the dates were filled in at, so 98, 99, 00, 01 reads 4, 2, 3,
    // 1. A plain text comparison would give 3, 1, 4, 2.
    EXPECT_EQ(order(state.portfolio), (std::vector<int>{4, 2, 3, 1}));
}
