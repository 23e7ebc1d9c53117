// Mortgages by payment frequency, with prepayments and renewals. The expected figures
// were worked out apart from this code (a separate model of the same rules), and the
// identities are the published ones: bi-weekly at the equivalent rate ends with the
// amortization, accelerated payments are half or a quarter of the monthly one.
#include "finplan/calc/mortgage_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "finplan/calc/mortgage_schedule.h"

namespace finplan {
namespace {

MortgagePlanInputs hundredThousandAtTen(PaymentFrequency frequency, bool american = false) {
    MortgagePlanInputs in;
    in.amount = 100000;
    in.annualRate = 10;
    in.years = 25;
    in.american = american;
    in.frequency = frequency;
    return in;
}

TEST(MortgagePlan, EachFrequencyPaysItsPaymentUntilTheBalanceIsGone) {
    struct Case {
        PaymentFrequency frequency;
        bool american;
        double payment;
        long payments;
        double totalInterest;
    };
    const Case cases[] = {
        // The monthly payment is the detailed schedule's 894.48726, to the cent.
        {PaymentFrequency::Monthly, false, 894.49, 300, 168343.48},
        {PaymentFrequency::SemiMonthly, false, 446.33, 600, 167809.35},
        // At the equivalent rate, bi-weekly ends with the 25 years: 650 payments.
        {PaymentFrequency::BiWeekly, false, 411.94, 650, 167751.36},
        // Half and a quarter of 894.48726: they end years early.
        {PaymentFrequency::AcceleratedBiWeekly, false, 447.24, 490, 118936.34},
        {PaymentFrequency::AcceleratedWeekly, false, 223.62, 977, 118347.38},
        {PaymentFrequency::Weekly, true, 209.55, 1300, 172414.69},
    };
    for (const Case& c : cases) {
        const MortgagePlanRun run = finishedPlan(hundredThousandAtTen(c.frequency, c.american));
        const std::string name(termsOf(c.frequency).name);
        ASSERT_FALSE(run.error) << name;
        EXPECT_EQ(startMortgagePlan(hundredThousandAtTen(c.frequency, c.american)).payment, c.payment) << name;
        EXPECT_EQ(run.totals.payments, c.payments) << name;
        EXPECT_NEAR(run.totals.interest, c.totalInterest, 0.005) << name;
        EXPECT_EQ(run.balance, 0.0) << name;
        EXPECT_NEAR(run.totals.paid, 100000 + run.totals.interest, 1e-6) << name;
    }
}

TEST(MortgagePlan, TheMonthlyPlanHasTheDetailedSchedulesRatesAndPayment) {
    const ScheduleTerms terms = scheduleTerms(ScheduleKind::CanadianMortgage, {100000, 10, 25});
    FaultWatch watch;
    EXPECT_EQ(periodicRate(false, 10, 12, watch), terms.monthlyRate);
    const ScheduleTerms american = scheduleTerms(ScheduleKind::AmericanMortgage, {100000, 10, 25});
    EXPECT_EQ(periodicRate(true, 10, 12, watch), american.monthlyRate);
    EXPECT_EQ(startMortgagePlan(hundredThousandAtTen(PaymentFrequency::Monthly)).payment,
              std::round(terms.payment * 100) / 100);
}

TEST(MortgagePlan, ALumpSumComesOnceAYearAndNeverExceedsTheBalance) {
    MortgagePlanInputs in = hundredThousandAtTen(PaymentFrequency::Monthly);
    in.lumpSum = 10000;
    MortgagePlanRun run = finishedPlan(in);
    EXPECT_EQ(run.totals.payments, 84);
    EXPECT_NEAR(run.totals.interest, 40172.00, 0.005);
    // Seven anniversaries, the last lump sum only what was left.
    EXPECT_GT(run.totals.prepaid, 60000);
    EXPECT_LE(run.totals.prepaid, 70000);
    EXPECT_NEAR(run.totals.paid - run.totals.interest, 100000, 1e-6);

    // A lump sum as large as the balance ends the mortgage with the payment it comes with.
    in.lumpSum = 1e9;
    in.lumpMonth = 1;
    run = startMortgagePlan(in);
    const auto first = nextPlanLine(run);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->prepayment, 100000 - first->principal, 1e-9);
    EXPECT_EQ(first->balance, 0.0);
    const auto total = nextPlanLine(run);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->kind, PlanLineKind::YearTotal);
    EXPECT_FALSE(nextPlanLine(run));
}

TEST(MortgagePlan, ARenewalRecomputesThePaymentOnTheBalanceLeft) {
    MortgagePlanInputs in = hundredThousandAtTen(PaymentFrequency::Monthly);
    in.annualRate = 5;
    in.renewals = {{5, 6.5f}};
    MortgagePlanRun run = startMortgagePlan(in);
    EXPECT_EQ(run.payment, 581.61);
    std::optional<PlanLine> line;
    while ((line = nextPlanLine(run)) && !(line->kind == PlanLineKind::Payment && line->renewed)) {
        if (line->kind == PlanLineKind::Payment) {
            EXPECT_EQ(line->annualRate, 5.0f);
        }
    }
    ASSERT_TRUE(line);
    EXPECT_EQ(line->period, 61);
    EXPECT_EQ(line->annualRate, 6.5f);
    EXPECT_EQ(line->payment, 655.40);
    while (nextPlanLine(run)) {
    }
    EXPECT_EQ(run.totals.payments, 300);
    EXPECT_NEAR(run.totals.interest, 92190.63, 0.005);
}

TEST(MortgagePlan, PaymentsHaveTheirDatesAndYearTotalsFollowEachYear) {
    MortgagePlanInputs in = hundredThousandAtTen(PaymentFrequency::SemiMonthly);
    in.start = CalendarDate{2027, 1, 31};
    MortgagePlanRun run = startMortgagePlan(in);
    std::vector<PlanLine> lines;
    while (const auto line = nextPlanLine(run)) lines.push_back(*line);
    ASSERT_GT(lines.size(), 26u);
    EXPECT_EQ(lines[0].date, (CalendarDate{2027, 1, 31}));
    EXPECT_EQ(lines[1].date, (CalendarDate{2027, 2, 15}));
    EXPECT_EQ(lines[2].date, (CalendarDate{2027, 2, 28}));
    EXPECT_EQ(lines[24].kind, PlanLineKind::YearTotal);
    EXPECT_EQ(lines[24].period, 24);
    double interest = 0;
    for (int k = 0; k < 24; ++k) interest += lines[static_cast<std::size_t>(k)].interest;
    EXPECT_DOUBLE_EQ(lines[24].interest, interest);
    EXPECT_EQ(lines.back().kind, PlanLineKind::YearTotal);
    EXPECT_EQ(lines.back().balance, 0.0);
    // The 600th payment: 299 months after the start, and half a month.
    EXPECT_EQ(run.totals.lastDate, (CalendarDate{2052, 1, 15}));
}

}  // namespace
}  // namespace finplan
