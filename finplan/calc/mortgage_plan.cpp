/*
 * Works out a mortgage payment by payment, handing out one line per call so that a caller can stop
 * between lines. startMortgagePlan fills a MortgagePlanRun with the opening balance, rate and
 * payment, and nextPlanLine then moves that run forward, so it must be started first and passed
 * back unchanged. At the end of a term the rate and payment are worked out afresh from the balance
 * still owing. Year totals come out as lines of their own between the payments, while the totals
 * of the whole plan gather in the run.
 */
#include "finplan/calc/mortgage_plan.h"

#include <algorithm>
#include <cmath>

namespace finplan {

namespace {

double toCents(double amount) { return std::round(amount * 100.0) / 100.0; }

// Each date is reckoned from the start, not from the date before it. For semi-monthly payments,
// period 4 has k = 3: one month after the start, then 15 days more.
std::optional<CalendarDate> dateOfPeriod(const MortgagePlanInputs& inputs, long period) {
    if (!inputs.start) return std::nullopt;
    const CalendarDate& start = *inputs.start;
    const long k = period - 1;
    switch (inputs.frequency) {
        case PaymentFrequency::Monthly: return screenkit::addMonths(start, k);
        case PaymentFrequency::SemiMonthly: {
            const CalendarDate first = screenkit::addMonths(start, k / 2);
            if (k % 2 == 0) return first;
            return screenkit::dateOfDays(screenkit::daysSinceEpoch(first) + 15);
        }
        case PaymentFrequency::BiWeekly:
        case PaymentFrequency::AcceleratedBiWeekly:
            return screenkit::dateOfDays(screenkit::daysSinceEpoch(start) + 14 * k);
        case PaymentFrequency::Weekly:
        case PaymentFrequency::AcceleratedWeekly:
            return screenkit::dateOfDays(screenkit::daysSinceEpoch(start) + 7 * k);
    }
    return std::nullopt;
}

// The month of the amortization a payment falls in: by the calendar when there are
// dates, else by its share of the year.
int monthOfPeriod(const MortgagePlanInputs& inputs, long period, const std::optional<CalendarDate>& date) {
    // Counts from 1 at the start's month: a start in November 2024 and a payment in February 2025
    // give 12 + 2 - 11 + 1 = 4.
    if (date) return (date->year - inputs.start->year) * 12 + date->month - inputs.start->month + 1;
    const int perYear = termsOf(inputs.frequency).perYear;
    // The whole-number division rounds down: at 26 payments a year, period 3 gives 24 / 26 + 1 = 1
    // and period 4 gives 36 / 26 + 1 = 2.
    return static_cast<int>((period - 1) * 12 / perYear) + 1;
}

// The last period of the term that ends after `years` of the amortization.
long periodsIn(double years, int perYear) { return std::lround(years * perYear); }

// Expects run.period, run.balance, run.annualRate and run.renewalsDone to describe the term about
// to begin, since the payment is spread over the years left from there.
void renew(MortgagePlanRun& run, FaultWatch& watch) {
    const MortgagePlanInputs& in = run.inputs;
    const int perYear = termsOf(in.frequency).perYear;
    const double yearsDone = static_cast<double>(run.period - 1) / perYear;
    run.rate = periodicRate(in.american, run.annualRate, perYear, watch);
    run.payment = regularPayment(in, run.annualRate, run.balance, static_cast<double>(in.years) - yearsDone, watch);
    double termEnd = 0;
    // Term lengths add up from the start of the plan: renewals of 5 and 3 years, paid monthly, end
    // terms at period 60 and then 96. A nextRenewal of 0 means that none is left.
    for (std::size_t t = 0; t <= run.renewalsDone && t < in.renewals.size(); ++t) termEnd += in.renewals[t].years;
    run.nextRenewal = run.renewalsDone < in.renewals.size() ? periodsIn(termEnd, perYear) : 0;
}

}  // namespace

std::optional<PaymentFrequency> frequencyNamed(std::string_view name) {
    for (const FrequencyTerms& terms : PaymentFrequencies)
        if (terms.name == name) return terms.frequency;
    return std::nullopt;
}

const FrequencyTerms& termsOf(PaymentFrequency frequency) {
    // The enum value is the index, so the table must keep the order of the enum.
    return PaymentFrequencies[static_cast<std::size_t>(frequency)];
}

// American rates are divided evenly over the year, the others compound half-yearly. At 6% and 12
// periods that is 0.005 against 1.03 to the power 1/6, less 1, about 0.00494.
double periodicRate(bool american, float annualRate, int perYear, FaultWatch& watch) {
    const double f = static_cast<double>(annualRate / 100.0f);
    if (american) return watch.power(1.0 + f / perYear, 1.0) - 1.0;
    const float exponent = 2.0f / static_cast<float>(perYear);
    return watch.power(1.0 + f / 2.0, static_cast<double>(exponent)) - 1.0;
}

double regularPayment(const MortgagePlanInputs& inputs, float annualRate, double balance, double yearsLeft,
                      FaultWatch& watch) {
    const FrequencyTerms& terms = termsOf(inputs.frequency);
    // With a monthlyDivisor the payment is worked out as a monthly one and then split: 1,200 a
    // month with a divisor of 2 is 600 each time.
    const int perYear = terms.monthlyDivisor != 0 ? 12 : terms.perYear;
    const double f = static_cast<double>(annualRate / 100.0f);
    const double rate = periodicRate(inputs.american, annualRate, perYear, watch);
    // The discount over the years left at the rate's own compounding, as the monthly
    // schedule works it out.
    const double discount = inputs.american ? watch.divide(1.0, watch.power(1.0 + f / perYear, perYear * yearsLeft))
                                            : watch.divide(1.0, watch.power(1.0 + f / 2.0, 2.0 * yearsLeft));
    // A rate of 0 makes the discount 1 and this divisor 0, which the watch notes for
    // startMortgagePlan to report.
    double payment = watch.divide(balance, 1.0 - discount) * rate;
    if (terms.monthlyDivisor != 0) payment /= terms.monthlyDivisor;
    payment *= 1.0 + static_cast<double>(inputs.increasePercent) / 100.0;
    return toCents(payment);
}

// Whatever is not copied here keeps its default, renewals, lump sum and increase among them.
MortgagePlanInputs plainMonthly(const MortgagePlanInputs& inputs) {
    MortgagePlanInputs plain;
    plain.amount = inputs.amount;
    plain.annualRate = inputs.annualRate;
    plain.years = inputs.years;
    plain.american = inputs.american;
    plain.start = inputs.start;
    return plain;
}

MortgagePlanRun startMortgagePlan(const MortgagePlanInputs& inputs) {
    MortgagePlanRun run;
    run.inputs = inputs;
    const int perYear = termsOf(inputs.frequency).perYear;
    // At least one period, even where a small fraction of a year rounds to none.
    run.plannedPeriods = std::max(1L, periodsIn(static_cast<double>(inputs.years), perYear));
    if (static_cast<double>(run.plannedPeriods) >= static_cast<double>(LastCountableRow)) {
        // Row 0 says that the plan failed before its first payment.
        run.error = ArithmeticError{ArithmeticFault::Overflow, 0};
        run.finished = true;
        return run;
    }
    run.balance = inputs.amount;
    run.annualRate = inputs.annualRate;
    FaultWatch watch;
    renew(run, watch);
    if (const auto fault = faultIn(watch, run.rate, run.payment)) {
        run.error = ArithmeticError{*fault, 0};
        run.finished = true;
    }
    return run;
}

std::optional<PlanLine> nextPlanLine(MortgagePlanRun& run) {
    // Comes before the check of run.finished, because the last payment sets both flags and its
    // year's total would otherwise be lost.
    if (run.yearTotalDue) {
        run.yearTotalDue = false;
        PlanLine total = run.yearSum;
        run.yearSum = PlanLine{};
        return total;
    }
    if (run.finished) return std::nullopt;
    const MortgagePlanInputs& in = run.inputs;
    const int perYear = termsOf(in.frequency).perYear;
    const long k = run.period;
    bool renewed = false;
    // nextRenewal is the last period of the old term, so the new rate starts one later.
    // renewalsDone goes up before renew, which reads it to find the next term's end.
    if (run.nextRenewal != 0 && k == run.nextRenewal + 1) {
        run.annualRate = in.renewals[run.renewalsDone].annualRate;
        ++run.renewalsDone;
        FaultWatch watch;
        renew(run, watch);
        renewed = true;
    }
    PlanLine line;
    line.period = k;
    line.year = static_cast<int>((k - 1) / perYear) + 1;
    line.date = dateOfPeriod(in, k);
    line.month = monthOfPeriod(in, k, line.date);
    line.annualRate = run.annualRate;
    line.renewed = renewed;
    line.interest = run.rate * run.balance;
    // Owing 500 with interest of 2.50 against a payment of 600, the plan ends early with 502.50.
    if (k >= run.plannedPeriods || run.balance + line.interest <= run.payment) {
        // The last payment takes what is left.
        line.payment = run.balance + line.interest;
        line.principal = run.balance;
        run.balance = 0;
    } else {
        line.payment = run.payment;
        line.principal = run.payment - line.interest;
        run.balance -= line.principal;
    }
    const int monthOfYear = (line.month - 1) % 12 + 1;
    // Month 0 puts the lump sum on the last payment of each plan year. Otherwise it goes with the
    // first payment in that month, counted from the plan's start, and lumpYear stops further
    // payments in the same month from repeating it.
    const bool lumpDue = in.lumpSum > 0 && (in.lumpMonth == 0 ? k % perYear == 0
                                                              : monthOfYear == in.lumpMonth && run.lumpYear != line.year);
    if (lumpDue && run.balance > 0) {
        line.prepayment = std::min(in.lumpSum, run.balance);
        run.balance -= line.prepayment;
        run.lumpYear = line.year;
    }
    line.balance = run.balance;
    // Checked before anything is added, so the totals cover only lines that were given.
    if (const auto fault = faultIn(FaultWatch{}, line.interest, line.payment, line.balance)) {
        run.error = ArithmeticError{*fault, static_cast<int>(k)};
        run.finished = true;
        return std::nullopt;
    }
    PlanTotals& totals = run.totals;
    totals.payments = k;
    totals.lastMonth = line.month;
    totals.lastDate = line.date;
    totals.interest += line.interest;
    totals.paid += line.payment + line.prepayment;
    totals.prepaid += line.prepayment;

    // Amounts add up over the year, while period, date, rate and balance are those of its latest
    // payment.
    PlanLine& sum = run.yearSum;
    sum.kind = PlanLineKind::YearTotal;
    sum.period = k;
    sum.year = line.year;
    sum.month = line.month;
    sum.date = line.date;
    sum.annualRate = line.annualRate;
    sum.payment += line.payment;
    sum.interest += line.interest;
    sum.principal += line.principal;
    sum.prepayment += line.prepayment;
    sum.balance = line.balance;
    run.finished = run.balance <= 0;
    // A year cut short by the final payment gets its total too.
    run.yearTotalDue = k % perYear == 0 || run.finished;
    ++run.period;
    return line;
}

MortgagePlanRun finishedPlan(const MortgagePlanInputs& inputs) {
    MortgagePlanRun run = startMortgagePlan(inputs);
    // The lines are dropped; run.totals and run.error hold the outcome.
    while (nextPlanLine(run)) {
    }
    return run;
}

}  // namespace finplan
