// The reports' computations on their own: no console, no program state.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "portfolio_builder.h"

using fundbook::AllRecordsFund;
using fundbook::calc::ArithmeticFault;
using fundbook::calc::TransactionsStep;
using fundbook::calc::ValueStep;
using report_tests::portfolioOf;
using report_tests::workedPortfolio;

namespace {
constexpr float Infinity = std::numeric_limits<float>::infinity();
}  // namespace

TEST(TransactionsComputation, RowsOfOneFundOrOfEveryRecordWithTotalsAndAverage) {
    const auto p = workedPortfolio();
    // A cash dividend for fund 1, dated between the others but placed last. Its book cost of -20
    // enters the totals, and its fee of 3 does not.
    p->recordCount += 1;
    p->record(4) = {1, 0, 0, 3, 20, -20, "D", "92 03 31"};

    const auto one = fundbook::calc::fundTransactions(*p, 2);
    EXPECT_EQ(one.title, "Beta Income");
    ASSERT_EQ(one.rows.size(), 2u);
    EXPECT_EQ(one.rows[0].record, 2);
    EXPECT_EQ(one.rows[1].record, 3);
    EXPECT_EQ(one.rows[1].typeName, "Sold");
    EXPECT_EQ(one.rows[1].shares, -50);
    EXPECT_EQ(one.totals.reportShares, 0);
    // 1000 for the purchase less 1500 for the sale. A negative book cost is a normal result once a
    // fund is sold at a profit.
    EXPECT_EQ(one.totals.reportBookCost, -500);
    EXPECT_FALSE(one.averageBookCost);  // nothing held
    // With no shares left the average is simply absent; the zero divisor is not recorded as an
    // error.
    EXPECT_FALSE(one.error);

    const auto all = fundbook::calc::fundTransactions(*p, AllRecordsFund);
    EXPECT_EQ(all.title, "All Records");
    ASSERT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(all.rows[3].typeName, "Div Cash");
    EXPECT_EQ(all.rows[3].fund, 1);
    EXPECT_EQ(all.totals.reportShares, 100);
    // 1000 + 1000 - 1500 - 20 = 480, and over the 100 shares still held that gives the average of
    // 4.8.
    EXPECT_EQ(all.totals.reportBookCost, 480);
    EXPECT_EQ(all.averageBookCost, 4.8f);
}

TEST(TransactionsComputation, AnArithmeticErrorIsRecordedAtItsRowWithTheRowsBeforeIt) {
    struct Case {
        const char* what;
        float firstShares;
        float secondShares;
        float secondBookCost;
        std::size_t rows;  // rows that can be shown
        TransactionsStep step;
        int record;
    };
    // An infinite figure stops before its own row, so one row is left. A total that overflows
    // stops after the row that caused it, so two are left: 1.2E+38 + 3E+38 is beyond the 3.4E+38
    // or so that a single can hold. The average comes after all three rows and belongs to no
    // record, hence record 0.
    const std::vector<Case> cases = {
        {"a figure no screen can show", 1, Infinity, 1, 1, TransactionsStep::RecordFigures, 2},
        {"the share total overflows", 1.2e38f, 3e38f, 1, 2, TransactionsStep::RunningTotals, 2},
        {"the book cost total overflows", 1, 1, 3e38f, 2, TransactionsStep::RunningTotals, 2},
        // 3.2E+38 over 0.3 shares is beyond single precision.
        {"the average overflows", 1, -0.7f, 2e38f, 3, TransactionsStep::AverageCost, 0},
    };
    for (const Case& c : cases) {
        // The third record adds nothing to the totals. It is there to show whether the rows stop
        // at the error or run on.
        const auto p = portfolioOf({"Only"}, {{1, "B", "92 01 01", 10, c.firstShares, 0, 0, 1.2e38f},
                                              {1, "B", "92 01 02", 10, c.secondShares, 0, 0, c.secondBookCost},
                                              {1, "D", "92 01 03", 10, 0, 0, 0, 0}});
        const auto report = fundbook::calc::fundTransactions(*p, 1);
        ASSERT_TRUE(report.error) << c.what;
        EXPECT_EQ(report.error->fault, ArithmeticFault::Overflow) << c.what;
        EXPECT_EQ(report.error->step, c.step) << c.what;
        EXPECT_EQ(report.error->record, c.record) << c.what;
        EXPECT_EQ(report.rows.size(), c.rows) << c.what;
        EXPECT_FALSE(report.averageBookCost) << c.what;
    }
}

TEST(TransactionsComputation, ValuationAtAPriceAndItsZeroDivisor) {
    // The first argument is shares and book cost: 100 x 12 = 1200, a gain of 200 on 1000, or 20
    // percent.
    const auto valued = fundbook::calc::valueAtPrice({100, 1000}, 12);
    EXPECT_FALSE(valued.fault);
    EXPECT_EQ(valued.value.value, 1200);
    EXPECT_EQ(valued.value.gain, 200);
    EXPECT_EQ(valued.value.percent, 20);
    // Dividends in shares only: no book cost to measure the gain against.
    EXPECT_EQ(fundbook::calc::valueAtPrice({5, 0}, 12).fault, ArithmeticFault::DivisionByZero);
}

TEST(CurrentValueComputation, WorkedCaseRowsAndPortfolioTotals) {
    const auto p = workedPortfolio();
    // Prices go by fund, the first for fund 1. Fund 2 has a price of 25 here but no shares, so its
    // row shows 0.
    const std::vector<float> prices = {12, 25};
    const auto report = fundbook::calc::currentValue(*p, prices);
    ASSERT_FALSE(report.error);
    ASSERT_EQ(report.rows.size(), 2u);
    const auto& a = report.rows[0];
    EXPECT_EQ(a.name, "Alpha Growth");
    EXPECT_EQ(a.shares, 100);
    EXPECT_EQ(a.bookCost, 1000);
    EXPECT_EQ(a.price, 12);
    EXPECT_EQ(a.value, 1200);
    EXPECT_EQ(a.gain, 200);
    EXPECT_EQ(a.gainPercent, 20);
    // Sold out: no price shown, measured against the portfolio's non-sale book cost.
    const auto& b = report.rows[1];
    EXPECT_EQ(b.fund, 2);
    EXPECT_EQ(b.price, 0);
    EXPECT_EQ(b.value, 0);
    // The value of 0 less the book cost of -500 is a gain of 500. Against the 2000 of both
    // purchases that is 25 percent.
    EXPECT_EQ(b.gain, 500);
    EXPECT_EQ(b.gainPercent, 25);
    EXPECT_EQ(report.total.value, 1200);
    EXPECT_EQ(report.total.bookCost, 500);
    EXPECT_EQ(report.total.gain, 700);
    // The total is measured against the net book cost instead: 1000 - 500 = 500, and a gain of 700
    // on it is 140 percent.
    EXPECT_EQ(report.total.gainPercent, 140);
    EXPECT_EQ(report.totals.investedCost[2], 2000);
    EXPECT_EQ(report.totals.currentPrice[AllRecordsFund], 0);
}

TEST(CurrentValueComputation, AnArithmeticErrorNamesTheFundAndRecordAndLeavesNoRows) {
    struct Case {
        const char* what;
        std::unique_ptr<fundbook::Portfolio> portfolio;
        std::vector<float> prices;
        ArithmeticFault fault;
        ValueStep step;
        int fund;
        int record;
    };
    std::vector<Case> cases;
    // The only record is a sale, so the non-sale book cost that a sold-out fund is measured
    // against is 0.
    cases.push_back({"every record a sale, a fund sold out",
                     portfolioOf({"Sold"}, {{1, "S", "92 01 01", 10, -10, 0, 0, -100}}), {10},
                     ArithmeticFault::DivisionByZero, ValueStep::FundFigures, 1, 0});
    // Both records belong to fund 2, yet the error carries fund 1. In an accumulation error the
    // fund is therefore not always the owner of the record named beside it.
    cases.push_back({"book cost of a fund beyond single precision",
                     portfolioOf({"A", "B"}, {{2, "B", "92 01 01", 1, 1, 0, 0, 3e38f},
                                              {2, "B", "92 01 02", 1, 1, 0, 0, 3e38f}}),
                     {1, 1}, ArithmeticFault::Overflow, ValueStep::Accumulation, 1, 2});
    // Fund 1 comes to 10 and passes; 100 shares at 3E+38 overflow in fund 2. Record 0 means that
    // no single record is to blame.
    cases.push_back({"value of the second fund",
                     portfolioOf({"A", "B"}, {{1, "B", "92 01 01", 1, 10, 0, 0, 10},
                                              {2, "B", "92 01 02", 1, 100, 0, 0, 100}}),
                     {1, 3e38f}, ArithmeticFault::Overflow, ValueStep::FundFigures, 2, 0});
    // Each value of 2E+38 fits, and their sum does not. The book costs of 1E+37 keep each fund's
    // percent small, so that the sum is the first thing to fail.
    cases.push_back({"portfolio value of two large funds",
                     portfolioOf({"A", "B"}, {{1, "B", "92 01 01", 1, 1, 0, 0, 1e37f},
                                              {2, "B", "92 01 02", 1, 1, 0, 0, 1e37f}}),
                     {2e38f, 2e38f}, ArithmeticFault::Overflow, ValueStep::PortfolioTotals, 2, 0});
    // Book costs that nearly cancel: each fund's percent fits, the portfolio's does not.
    cases.push_back({"portfolio percent",
                     portfolioOf({"A", "B"}, {{1, "B", "92 01 01", 1, 1e34f, 0, 0, 1000},
                                              {2, "S", "92 01 02", 1, 1, 0, 0, -999.999f}}),
                     {100, 1}, ArithmeticFault::Overflow, ValueStep::PortfolioPercent, 0, 0});
    for (const Case& c : cases) {
        const auto report = fundbook::calc::currentValue(*c.portfolio, c.prices);
        ASSERT_TRUE(report.error) << c.what;
        EXPECT_EQ(report.error->fault, c.fault) << c.what;
        EXPECT_EQ(report.error->step, c.step) << c.what;
        EXPECT_EQ(report.error->fund, c.fund) << c.what;
        EXPECT_EQ(report.error->record, c.record) << c.what;
        // Unlike the transactions report, which keeps the rows before the error, this one gives up
        // all its rows.
        EXPECT_TRUE(report.rows.empty()) << c.what;
    }
}

// G x 100 / C and G / C x 100 part at the last bit of a single for these figures: the
// valuation and the portfolio multiply first, each fund divides first.
TEST(ReportComputations, EachPercentMultipliesByAHundredWhereItsFormulaSays) {
    const float price = 2916.1001f;
    const auto valued = fundbook::calc::valueAtPrice({1, 2.5f}, price);
    // The percents below differ by one step of a single, so they mean something only if the gain
    // is exactly this figure.
    ASSERT_EQ(valued.value.gain, 2913.6001f);
    EXPECT_EQ(valued.value.percent, 116544.0f);

    // With one fund, the fund and the portfolio have the same gain and book cost, so only the
    // order of multiplying and dividing can part their percents.
    const auto p = portfolioOf({"Only"}, {{1, "B", "92 01 01", 2.5f, 1, 0, 0, 2.5f}});
    const std::vector<float> prices = {price};
    const auto report = fundbook::calc::currentValue(*p, prices);
    ASSERT_FALSE(report.error);
    EXPECT_EQ(report.rows[0].gainPercent, 116544.008f);
    EXPECT_EQ(report.total.gainPercent, 116544.0f);
}
