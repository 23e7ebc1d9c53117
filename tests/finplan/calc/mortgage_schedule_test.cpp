// The schedule's figures, computed with no console.
#include <gtest/gtest.h>

#include <vector>

#include "finplan/calc/mortgage_schedule.h"
#include "cents.h"

namespace {

using finplan::ArithmeticError;
using finplan::ArithmeticFault;
using finplan::computeSchedule;
using finplan::ScheduleKind;
using finplan::ScheduleLine;
using finplan::ScheduleLineKind;
using finplan_testing::cents;

// Copies the lines of one kind and keeps their order, so that months and sub-totals can be counted
// and indexed apart although the schedule mixes them.
std::vector<ScheduleLine> linesOf(const finplan::MortgageSchedule& schedule, ScheduleLineKind kind) {
    std::vector<ScheduleLine> picked;
    for (const auto& line : schedule.lines)
        if (line.kind == kind) picked.push_back(line);
    return picked;
}

// The term is in years for the two mortgages and in months for a loan, so 25 and 36 give 300 and
// 36 months. Sub-totals carry sums to date, not sums of one year. Thirty months make two
// sub-totals and leave six months for the closing total; a term of whole years ends on its last
// sub-total and has no closing line.
TEST(ScheduleFigures, WorkedExamples) {
    struct Case {
        const char* name;
        ScheduleKind kind;
        finplan::ScheduleInputs inputs;
        long long payment;
        long long totalInterest;
        std::size_t months;
        std::size_t yearTotals;
        long long firstYearInterest;  // the first sub-total's interest to date
    };
    const std::vector<Case> cases = {
        {"Canadian", ScheduleKind::CanadianMortgage, {100000, 10, 25}, 89449, 16834618, 300, 25, 975462},
        {"American", ScheduleKind::AmericanMortgage, {100000, 10, 25}, 90870, 17261023, 300, 25, 995737},
        {"loan of 36 months", ScheduleKind::Loan, {10000, 12, 36}, 33214, 195715, 36, 3, 104156},
        {"loan of 30 months", ScheduleKind::Loan, {10000, 12, 30}, 38748, 162443, 30, 2, 100379},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto schedule = computeSchedule(c.kind, c.inputs);
        EXPECT_FALSE(schedule.summary.missingEntry);
        EXPECT_FALSE(schedule.error);
        EXPECT_EQ(cents(schedule.summary.terms.payment), c.payment);
        EXPECT_EQ(cents(schedule.summary.terms.totalInterest), c.totalInterest);
        const auto months = linesOf(schedule, ScheduleLineKind::Month);
        ASSERT_EQ(months.size(), c.months);
        for (std::size_t k = 0; k < months.size(); ++k) EXPECT_EQ(months[k].month, static_cast<float>(k + 1));
        const auto yearTotals = linesOf(schedule, ScheduleLineKind::YearTotal);
        ASSERT_EQ(yearTotals.size(), c.yearTotals);
        EXPECT_EQ(yearTotals[0].month, 12.0f);
        EXPECT_EQ(cents(yearTotals[0].interest), c.firstYearInterest);
        // A sub-total follows its twelfth month at once.
        EXPECT_EQ(schedule.lines[12], yearTotals[0]);
        const bool wholeYears = c.months % 12 == 0;
        EXPECT_EQ(linesOf(schedule, ScheduleLineKind::ClosingTotal).size(), wholeYears ? 0u : 1u);
        EXPECT_EQ(schedule.lines.back().kind, wholeYears ? ScheduleLineKind::YearTotal : ScheduleLineKind::ClosingTotal);
    }
}

// Fixes the chain from rate to payment to balance in exact bits, so a change of type or of the
// order of operations shows up even when the cents stay the same.
TEST(ScheduleFigures, CanadianMonthsToTheLastBalance) {
    const auto schedule = computeSchedule(ScheduleKind::CanadianMortgage, {100000, 10, 25});
    // Bit for bit the figures the schedule has always had.
    EXPECT_EQ(schedule.summary.terms.monthlyRate, 0x1.0b8bb22a65b8p-7);
    EXPECT_EQ(schedule.summary.terms.payment, 0x1.bf3e5e97a54b6p+9);
    EXPECT_EQ(schedule.summary.terms.totalInterest, 0x1.48cd16d9b5b44p+17);

    // A month's interest is the balance times the monthly rate, and the payment covers it first:
    // 894.49 less 816.48 leaves about 78.00 to take off the 100,000.
    const ScheduleLine& first = schedule.lines[0];
    EXPECT_EQ(cents(first.interest), 81648);
    EXPECT_EQ(cents(first.principal), 7800);
    EXPECT_NEAR(first.balance, 99921.9974, 5e-5);

    // Twelve month lines occupy indexes 0 to 11, so the first sub-total is at 12. It repeats the
    // balance of month 12, and its principal to date accounts for the whole drop: 100,000 - 979.23
    // = 99,020.77.
    const ScheduleLine& year = schedule.lines[12];
    EXPECT_EQ(cents(year.principal), 97923);
    EXPECT_EQ(cents(year.balance), 9902077);
    EXPECT_EQ(year.balance, schedule.lines[11].balance);

    // The sixth held as a single leaves the last balance a little below zero.
    const ScheduleLine& last = schedule.lines[schedule.lines.size() - 2];
    // Month 300 is the last line but one, because the sub-total of year 25 follows it.
    EXPECT_EQ(last.month, 300.0f);
    EXPECT_EQ(last.balance, -0x1.04fe2bd8ep-7);
    const ScheduleLine& lastYear = schedule.lines.back();
    // The balance ends about 0.008 below zero, so the principal to date is 100,000.008 and shows
    // as 100,000.01. The interest to date falls short by the same amount and shows 168,346.17, a
    // cent under the 168,346.18 of the summary, which is worked out from the payment.
    EXPECT_EQ(cents(lastYear.interest), 16834617);
    EXPECT_EQ(cents(lastYear.principal), 10000001);
}

// Thirty months, two sub-totals and one closing total make 33 lines. The closing line repeats the
// number of the last month and carries the sums since the start, so its principal is the whole
// loan.
TEST(ScheduleFigures, PartYearEndsWithTheClosingTotal) {
    const auto schedule = computeSchedule(ScheduleKind::Loan, {10000, 12, 30});
    ASSERT_EQ(schedule.lines.size(), 30u + 2u + 1u);
    const ScheduleLine& closing = schedule.lines.back();
    EXPECT_EQ(closing.kind, ScheduleLineKind::ClosingTotal);
    EXPECT_EQ(closing.month, 30.0f);
    EXPECT_EQ(closing.interest, 0x1.961bc574e3f74p+10);
    EXPECT_EQ(cents(closing.principal), 1000000);
    EXPECT_EQ(schedule.lines[schedule.lines.size() - 2].kind, ScheduleLineKind::Month);
}

// Only whole months get a line: 2.5 years give 30, 30.5 months also give 30, and half a month or a
// negative term gives none. None of these terms is an error.
TEST(ScheduleFigures, FractionalAndNegativeTerms) {
    struct Case {
        const char* name;
        ScheduleKind kind;
        finplan::ScheduleInputs inputs;
        std::size_t months;
    };
    const std::vector<Case> cases = {
        {"two and a half years", ScheduleKind::CanadianMortgage, {100000, 10, 2.5f}, 30},
        {"thirty and a half months", ScheduleKind::Loan, {10000, 12, 30.5f}, 30},
        {"half a month", ScheduleKind::Loan, {10000, 12, 0.5f}, 0},
        {"a negative term", ScheduleKind::AmericanMortgage, {10000, 12, -3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto schedule = computeSchedule(c.kind, c.inputs);
        EXPECT_FALSE(schedule.error);
        EXPECT_EQ(linesOf(schedule, ScheduleLineKind::Month).size(), c.months);
        // A part year, even of no month at all, closes with the sums to date.
        const ScheduleLine& closing = schedule.lines.back();
        EXPECT_EQ(closing.kind, ScheduleLineKind::ClosingTotal);
        EXPECT_EQ(closing.month, static_cast<float>(c.months));
        // With no month paid there is still one line, the closing total for month 0 with both sums
        // at zero.
        if (c.months == 0) {
            EXPECT_EQ(closing.interest, 0);
            EXPECT_EQ(closing.principal, 0);
        }
    }
}

TEST(ScheduleFigures, AZeroEntryGivesNoSchedule) {
    for (const finplan::ScheduleInputs inputs : {finplan::ScheduleInputs{0, 10, 25}, finplan::ScheduleInputs{100000, 0, 25},
                                                 finplan::ScheduleInputs{100000, 10, 0}}) {
        const auto schedule = computeSchedule(ScheduleKind::CanadianMortgage, inputs);
        EXPECT_TRUE(schedule.summary.missingEntry);
        EXPECT_TRUE(schedule.lines.empty());
        EXPECT_FALSE(schedule.error);
    }
    // Negative entries pass.
    const auto negative = computeSchedule(ScheduleKind::Loan, {-10000, 12, 36});
    EXPECT_FALSE(negative.summary.missingEntry);
    EXPECT_EQ(cents(negative.summary.terms.payment), -33214);
}

// Row 0 marks a fault in the terms themselves, before month 1, so there are no lines at all and
// the summary carries the same fault.
TEST(ScheduleFigures, ArithmeticErrorsBeforeTheFirstMonth) {
    struct Case {
        const char* name;
        ScheduleKind kind;
        finplan::ScheduleInputs inputs;
        ArithmeticFault fault;
    };
    // At -1300% a year the monthly factor is 1 - 1300/1200, about -0.083; the half month in 30.5
    // is what rules out a real power. At -200% the half-yearly factor is 1 - 1 = 0. A rate of
    // 1e-14% is lost when added to 1, so the discount comes to zero and cannot divide. And 3e38
    // years times 12 is 3.6e39 months, past a single.
    const std::vector<Case> cases = {
        {"negative base under a part-month power", ScheduleKind::Loan, {10000, -1300, 30.5f},
         ArithmeticFault::NegativeBase},
        {"negative base under the sixth root", ScheduleKind::CanadianMortgage, {100000, -500, 25},
         ArithmeticFault::NegativeBase},
        {"semi-annual factor of zero", ScheduleKind::CanadianMortgage, {100000, -200, 25},
         ArithmeticFault::DivisionByZero},
        {"rate too small to discount", ScheduleKind::Loan, {10000, 1e-14f, 36}, ArithmeticFault::DivisionByZero},
        {"more months than a single holds", ScheduleKind::AmericanMortgage, {100000, 10, 3e38f},
         ArithmeticFault::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto schedule = computeSchedule(c.kind, c.inputs);
        EXPECT_EQ(schedule.error, (ArithmeticError{c.fault, 0}));
        EXPECT_EQ(schedule.summary.terms.fault, c.fault);
        EXPECT_TRUE(schedule.lines.empty());
    }
}

// A single counts whole numbers one by one up to 2^24 = 16,777,216; adding 1 there gives the same
// number back. This term asks for 18 million months, so the run has to end itself with an error.
TEST(ScheduleFigures, MonthsPastASinglesCountingEndWithAnOverflow) {
    // A term of 1.5 million years: run on from just before the last month a single
    // counts, where the counter would otherwise stand still for ever.
    auto run = finplan::startSchedule(ScheduleKind::CanadianMortgage, {100000, 10, 1.5e6f});
    ASSERT_FALSE(run.error);
    // Moving the counter by hand skips millions of lines but leaves the balance and sums as they
    // were at the start, so the checks below look at kinds and month numbers, not at money.
    run.month = finplan::LastCountableRow - 4.0f;  // a twelfth month
    std::vector<ScheduleLine> lines;
    while (const auto line = finplan::nextScheduleLine(run)) lines.push_back(*line);
    // The five are month 16,777,212, which is 12 x 1,398,101 and so brings its sub-total, and then
    // the three months up to 16,777,215.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].kind, ScheduleLineKind::YearTotal);
    EXPECT_EQ(lines[4].month, 16777215.0f);
    EXPECT_EQ(run.error, (ArithmeticError{ArithmeticFault::Overflow, 16777216}));
    // A run that has ended with an error stays ended: asking again gives no line.
    EXPECT_FALSE(finplan::nextScheduleLine(run));
}

}  // namespace
