/*
 * Works out a repayment schedule one line at a time. startSchedule derives the fixed terms and the
 * first month's split of the payment; nextScheduleLine gives the month held ready, then prepares
 * the next from the new balance. A sub-total follows each twelfth month, and a closing total ends
 * a schedule that stops within a year. All progress lives in the ScheduleRun, which
 * computeSchedule drains in one go.
 */
#include "finplan/calc/mortgage_schedule.h"

#include <cmath>

namespace finplan {

namespace {

// Month 24 gives 2 and passes; month 25 gives about 2.08 and does not. Month 0 passes too, so a
// caller that can reach it must rule it out.
bool isTwelfthMonth(float month) {
    const float years = month / 12.0f;
    return std::floor(years) == years;
}

}  // namespace

// Works on the caller's watch, so that a fault noted here can still explain a later figure that is
// not finite.
double canadianMonthlyRate(double rateFraction, FaultWatch& watch) {
    return watch.power(1.0 + rateFraction / 2.0, static_cast<double>(SixthExponent)) - 1.0;
}

// A loan of 1200 at 12% over 12 months has a monthly rate of 0.01, a discount factor of about
// 0.8874, a payment of about 106.62 and total interest of about 79.42.
ScheduleTerms scheduleTerms(ScheduleKind kind, const ScheduleInputs& inputs) {
    ScheduleTerms terms;
    FaultWatch watch;
    const float f = inputs.annualRate / 100.0f;
    const double fraction = static_cast<double>(f);
    const double term = static_cast<double>(inputs.term);
    terms.rateFraction = f;
    switch (kind) {
        case ScheduleKind::Loan:
            terms.payments = inputs.term;
            terms.monthlyRate = watch.power(1.0 + fraction / 12.0, 1.0) - 1.0;
            terms.discountFactor = watch.divide(1.0, watch.power(1.0 + fraction / 12.0, term));
            break;
        case ScheduleKind::CanadianMortgage:
            terms.payments = inputs.term * 12.0f;
            terms.monthlyRate = canadianMonthlyRate(fraction, watch);
            terms.discountFactor = watch.divide(1.0, watch.power(1.0 + fraction / 2.0, 2.0 * term));
            break;
        case ScheduleKind::AmericanMortgage:
            terms.payments = inputs.term * 12.0f;
            terms.monthlyRate = watch.power(1.0 + fraction / 12.0, 1.0) - 1.0;
            terms.discountFactor = watch.divide(1.0, watch.power(1.0 + fraction / 12.0, 12.0 * term));
            break;
    }
    // In this order: the cents of the published figures depend on it.
    terms.payment = watch.divide(inputs.amount, 1.0 - terms.discountFactor) * terms.monthlyRate;
    // A loan's term already counts months; a mortgage's counts years, hence the 12.
    terms.totalInterest = kind == ScheduleKind::Loan ? term * terms.payment - inputs.amount
                                                     : term * terms.payment * 12.0 - inputs.amount;
    // One check at the end is enough, because the watch has kept the first cause noted on the way.
    terms.fault = faultIn(watch, terms.payments, terms.monthlyRate, terms.discountFactor, terms.payment,
                          terms.totalInterest);
    return terms;
}

ScheduleRun startSchedule(ScheduleKind kind, const ScheduleInputs& inputs) {
    ScheduleRun run;
    run.summary.kind = kind;
    run.summary.inputs = inputs;
    if (inputs.amount == 0 || inputs.annualRate == 0 || inputs.term == 0) {
        run.summary.missingEntry = true;
        run.finished = true;
        return run;
    }
    run.summary.terms = scheduleTerms(kind, inputs);
    if (run.summary.terms.fault) {
        // Row 0 marks terms that failed before month 1.
        run.error = ArithmeticError{*run.summary.terms.fault, 0};
        run.finished = true;
        return run;
    }
    run.interest = run.summary.terms.monthlyRate * inputs.amount;
    run.principal = run.summary.terms.payment - run.interest;
    run.balance = inputs.amount;
    return run;
}

std::optional<ScheduleLine> nextScheduleLine(ScheduleRun& run) {
    if (run.finished) return std::nullopt;
    // run.month was stepped on when the month's line was given, so the sub-total after month 12
    // finds 13 here and takes 1 off.
    if (run.yearTotalDue) {
        run.yearTotalDue = false;
        return ScheduleLine{ScheduleLineKind::YearTotal, run.month - 1.0f, run.interestToDate, run.principalToDate,
                            run.balance};
    }
    const ScheduleTerms& terms = run.summary.terms;
    if (run.month <= terms.payments) {
        if (run.month >= LastCountableRow) {
            run.error = ArithmeticError{ArithmeticFault::Overflow, static_cast<int>(run.month)};
            run.finished = true;
            return std::nullopt;
        }
        run.interestToDate += run.interest;
        run.principalToDate += run.principal;
        run.balance -= run.principal;
        // A runaway balance is an error, never a figure.
        if (const auto fault = faultIn(FaultWatch{}, run.interest, run.principal, run.balance, run.interestToDate,
                                       run.principalToDate)) {
            run.error = ArithmeticError{*fault, static_cast<int>(run.month)};
            run.finished = true;
            return std::nullopt;
        }
        // Taken before the next month's split overwrites interest and principal.
        const ScheduleLine line{ScheduleLineKind::Month, run.month, run.interest, run.principal, run.balance};
        run.interest = terms.monthlyRate * run.balance;
        run.principal = terms.payment - run.interest;
        run.yearTotalDue = isTwelfthMonth(run.month);
        run.month += 1.0f;
        return line;
    }
    // After a whole year the last sub-total has closed the table already. A schedule of
    // no month at all (a term under one month, or negative) still closes, with zeros.
    run.finished = true;
    // A term of 30 months closes with a total at month 30; one of 24 has just had its sub-total.
    // Month 0 would pass as a twelfth month, so it is excluded to let an empty schedule close.
    const float lastMonth = run.month - 1.0f;
    if (lastMonth != 0.0f && isTwelfthMonth(lastMonth)) return std::nullopt;
    return ScheduleLine{ScheduleLineKind::ClosingTotal, lastMonth, run.interestToDate, run.principalToDate,
                        run.balance};
}

MortgageSchedule computeSchedule(ScheduleKind kind, const ScheduleInputs& inputs) {
    ScheduleRun run = startSchedule(kind, inputs);
    MortgageSchedule schedule;
    while (const auto line = nextScheduleLine(run)) schedule.lines.push_back(*line);
    schedule.summary = run.summary;
    // Read after the loop, since a later month can still fail; the lines before it are kept.
    schedule.error = run.error;
    return schedule;
}

}  // namespace finplan
