// The net worth statement's figures, computed with no console.
#include <gtest/gtest.h>

#include <vector>

#include "finplan/calc/net_worth_statement.h"
#include "sheet_of.h"

namespace {

using finplan::NetWorthEntry;
using finplan::NetWorthSheet;
using finplan::StatementError;
using finplan::StatementLine;
using finplan::StatementLineKind;
using finplan::StatementPart;

using finplan_testing::sheetOf;

TEST(StatementFigures, SubTotalTotalsAndNetWorth) {
    // The sub-total line's own value is never counted.
    const NetWorthSheet sheet =
        sheetOf({{"House", 150000}, {"Car", 12000}, {"SUB TOTAL", 999}, {"Savings", 5000}}, {{"Mortgage", 95000}});
    const auto statement = finplan::computeNetWorthStatement(sheet);
    ASSERT_FALSE(statement.error);
    // The sub-total shows 150000 + 12000 = 162000 in place of its own 999, and Savings comes after
    // it, so it belongs to no sub-total. Item numbers count the sub-total line too, which makes
    // Savings item 4.
    const std::vector<StatementLine> assets = {
        {StatementLineKind::Entry, 1, "House", 150000},
        {StatementLineKind::Entry, 2, "Car", 12000},
        {StatementLineKind::SubTotal, 3, "SUB TOTAL", 162000},
        {StatementLineKind::Entry, 4, "Savings", 5000},
    };
    EXPECT_EQ(statement.assets.lines, assets);
    // 162000 + 5000: the sub-total line must not be added a second time.
    EXPECT_EQ(statement.assets.total, 167000.0f);
    EXPECT_EQ(statement.liabilities.lines,
              (std::vector<StatementLine>{{StatementLineKind::Entry, 1, "Mortgage", 95000}}));
    EXPECT_EQ(statement.liabilities.total, 95000.0f);
    // 167000 of assets less 95000 of liabilities.
    EXPECT_EQ(statement.netWorth, 72000.0f);
    // The sheet itself is the screen's to change.
    EXPECT_EQ(sheet.assets[3].value, 999.0f);
}

TEST(StatementFigures, SubTotalLinesSumSinceThePreviousOne) {
    struct Case {
        const char* name;
        std::vector<NetWorthEntry> assets;
        std::vector<float> shown;  // each line's value
        float total;
    };
    // In the second case Cash gives the first sub-total 10, the next one follows directly and
    // shows 0, and Bonds starts a new group of 5. The total of 15 counts Cash and Bonds once each.
    const std::vector<Case> cases = {
        {"a sub-total first stands alone", {{"Sub Total", 7}, {"Cash", 10}}, {0, 10}, 10},
        {"two in a row: the second stands alone",
         {{"Cash", 10}, {"sub total", 0}, {"SUB TOTAL", 0}, {"Bonds", 5}, {"SUB TOTAL", 0}},
         {10, 10, 0, 5, 5},
         15},
        {"a zero category is a heading and adds nothing", {{"Savings", 0}, {"Bank", 3}}, {0, 3}, 3},
        {"only the exact name counts", {{"SUBTOTAL", 4}, {"SUB TOTALS", 6}}, {4, 6}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto statement = finplan::computeNetWorthStatement(sheetOf(c.assets, {}));
        ASSERT_EQ(statement.assets.lines.size(), c.shown.size());
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            EXPECT_EQ(statement.assets.lines[k].value, c.shown[k]) << k;
            // The line's kind is checked against the name that went in, so SUBTOTAL and SUB TOTALS
            // must come out as plain entries while differing letter case must not matter.
            EXPECT_EQ(statement.assets.lines[k].kind == StatementLineKind::SubTotal,
                      finplan::isSubTotalName(c.assets[k].name));
        }
        EXPECT_EQ(statement.assets.total, c.total);
        EXPECT_EQ(statement.netWorth, c.total);
    }
}

TEST(StatementFigures, EmptyListsAndSlotsBeyondTheCount) {
    // Both counts are 0 here, and the count, not the content of a slot, decides what belongs to a
    // list.
    NetWorthSheet sheet = sheetOf({}, {});
    sheet.assets[1] = {"Left over", 50};  // beyond the count: outside the data
    const auto statement = finplan::computeNetWorthStatement(sheet);
    EXPECT_TRUE(statement.assets.lines.empty());
    EXPECT_TRUE(statement.liabilities.lines.empty());
    EXPECT_EQ(statement.assets.total, 0.0f);
    EXPECT_EQ(statement.netWorth, 0.0f);
    EXPECT_FALSE(statement.error);
}

TEST(StatementFigures, SumsInSinglePrecision) {
    const auto statement = finplan::computeNetWorthStatement(sheetOf({{"Fund", 16777216}, {"Coin", 1}}, {}));
    // From 2^24 on, singles are 2 apart, so 16777217 lies halfway between two of them and rounds
    // to the even one, 16777216.
    EXPECT_EQ(statement.assets.total, 16777216.0f);  // a single has no room for the 1
}

TEST(StatementFigures, OverflowStopsAfterTheLineThatMadeIt) {
    struct Case {
        const char* name;
        NetWorthSheet sheet;
        StatementError error;
        std::size_t assetLines;
        std::size_t liabilityLines;
    };
    // A single ends near 3.4e38, so two values of 3e38 overflow. Across a sub-total the group sum
    // has restarted and holds 3e38 alone, but the list's total still carries the first 3e38, so
    // item 3 is the one that fails. Net worth overflows by subtracting a negative: 3e38 + 3e38. It
    // has no line of its own, hence item 0.
    const std::vector<Case> cases = {
        {"assets", sheetOf({{"A", 3e38f}, {"B", 3e38f}, {"C", 1}}, {{"L", 1}}),
         {finplan::ArithmeticFault::Overflow, StatementPart::Assets, 2}, 2, 0},
        {"across a sub-total", sheetOf({{"A", 3e38f}, {"SUB TOTAL", 0}, {"B", 3e38f}}, {}),
         {finplan::ArithmeticFault::Overflow, StatementPart::Assets, 3}, 3, 0},
        {"liabilities", sheetOf({{"A", 1}}, {{"L", -3e38f}, {"M", -3e38f}}),
         {finplan::ArithmeticFault::Overflow, StatementPart::Liabilities, 2}, 1, 2},
        {"net worth", sheetOf({{"A", 3e38f}}, {{"L", -3e38f}}),
         {finplan::ArithmeticFault::Overflow, StatementPart::NetWorth, 0}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto statement = finplan::computeNetWorthStatement(c.sheet);
        EXPECT_EQ(statement.error, c.error);
        // The line that caused the overflow is kept, so the first case shows two asset lines,
        // without C, and no liabilities.
        EXPECT_EQ(statement.assets.lines.size(), c.assetLines);
        EXPECT_EQ(statement.liabilities.lines.size(), c.liabilityLines);
        // The totals must hold finite values even after an error, and the net worth stays at 0
        // because it was not reached or did not fit.
        EXPECT_TRUE(std::isfinite(statement.assets.total) && std::isfinite(statement.liabilities.total));
        EXPECT_EQ(statement.netWorth, 0.0f);
    }
}

}  // namespace
