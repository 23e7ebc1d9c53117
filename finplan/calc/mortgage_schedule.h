// The month-by-month schedule of the loan and the two detailed mortgages as figures:
// the blended payment, the total interest, each month's interest, principal and
// balance, a sub-total after every twelfth month and a closing total after a part year.
#pragma once

#include <optional>
#include <vector>

#include "finplan/calc/arithmetic_error.h"

namespace finplan {

// The value each kind stores in menuChoice.
enum class ScheduleKind { CanadianMortgage = 1, AmericanMortgage = 3, Loan = 6 };

// What the entry screen read: the amount widened from the single the field gives,
// the rate in percent, the term in months (loan) or years (mortgages).
struct ScheduleInputs {
    double amount = 0;
    float annualRate = 0;
    float term = 0;
};

// The figures the schedule starts from. Nothing here is rounded to cents.
struct ScheduleTerms {
    float rateFraction = 0;  // held as a single: 10% is 0.10000000149
    float payments = 0;      // n, may be fractional
    double monthlyRate = 0;
    double discountFactor = 0;
    double payment = 0;
    double totalInterest = 0;
    // Set when any figure above is not finite; the schedule then has no month.
    std::optional<ArithmeticFault> fault;
};

// The sixth root that turns a semi-annual rate into a monthly one, as the single
// 0.16666667163; its small excess leaves the last Canadian balance a fraction of
// a cent from zero.
constexpr float SixthExponent = 1.0f / 6.0f;

// (1 + f/2)^(1/6) - 1: the monthly rate equal to f compounded twice a year.
double canadianMonthlyRate(double rateFraction, FaultWatch& watch);

ScheduleTerms scheduleTerms(ScheduleKind kind, const ScheduleInputs& inputs);

// Everything above the table.
struct ScheduleSummary {
    ScheduleKind kind = ScheduleKind::Loan;
    ScheduleInputs inputs;
    // A zero amount, rate or term: no terms and no lines, only the missing-entry message.
    bool missingEntry = false;
    ScheduleTerms terms;
};

enum class ScheduleLineKind {
    Month,         // month, its interest, its principal and the balance after it
    YearTotal,     // after a twelfth month: interest and principal to date, the balance
    ClosingTotal,  // after a last month that is not a twelfth: interest and principal to date
};

struct ScheduleLine {
    ScheduleLineKind kind = ScheduleLineKind::Month;
    float month = 0;  // for a total, the last month it covers (0 when no month was paid)
    double interest = 0;
    double principal = 0;
    double balance = 0;
    friend bool operator==(const ScheduleLine&, const ScheduleLine&) = default;
};

// A schedule worked out a line at a time, so that a view can stop at any year and a
// term of millions of months is never held whole.
struct ScheduleRun {
    ScheduleSummary summary;
    // row: the month whose figures are not finite, every month before it given;
    // 0 for the terms, before any month.
    std::optional<ArithmeticError> error;

    // Working values: the month about to be paid and its figures, the sums to date.
    float month = 1;
    double interest = 0;
    double principal = 0;
    double balance = 0;
    double interestToDate = 0;
    double principalToDate = 0;
    bool yearTotalDue = false;
    bool finished = false;
};

ScheduleRun startSchedule(ScheduleKind kind, const ScheduleInputs& inputs);
// The next line, or nothing at the end of the schedule or at an arithmetic error
// (then run.error says where).
std::optional<ScheduleLine> nextScheduleLine(ScheduleRun& run);

// The whole schedule at once.
struct MortgageSchedule {
    ScheduleSummary summary;
    std::vector<ScheduleLine> lines;
    std::optional<ArithmeticError> error;
};

MortgageSchedule computeSchedule(ScheduleKind kind, const ScheduleInputs& inputs);

}  // namespace finplan
