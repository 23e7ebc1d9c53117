// The month-by-month schedule shared by the loan and the two detailed mortgages:
// the blended payment, the total interest and a year of the table at a time.
#pragma once

#include <string_view>

#include "finplan/finplan_state.h"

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
};

// The sixth root that turns a semi-annual rate into a monthly one, as the single
// 0.16666667163; its small excess leaves the last Canadian balance a fraction of
// a cent from zero.
constexpr float SixthExponent = 1.0f / 6.0f;

// (1 + f/2)^(1/6) - 1: the monthly rate equal to f compounded twice a year.
double canadianMonthlyRate(double rateFraction);

// May hold an infinity or NaN for absurd rates; the schedule checks before showing.
ScheduleTerms scheduleTerms(ScheduleKind kind, const ScheduleInputs& inputs);

// The three-row box the loan and mortgage screens open with; `middle` is the 62
// characters between the box's sides.
void printTitleBox(screenkit::Console& console, std::string_view middle);

// Runs the schedule for inputs already entered (state.menuChoice set by the caller).
// A zero amount, rate or term gives the missing-entry message instead. Leaves the
// print window at rows 1 to 25.
void showSchedule(FinplanState& state, ScheduleKind kind, const ScheduleInputs& inputs);

}  // namespace finplan
