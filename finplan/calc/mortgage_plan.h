// A mortgage as borrowers have them: payments monthly, twice a month, every two weeks or
// every week (the accelerated kinds pay half or a quarter of the monthly payment, so
// they end early), a lump sum once a year, a higher regular payment, and renewals at a
// new rate after each term. Beside it, the plain monthly mortgage, to say what it saves.
//
// Rounding, the same for every frequency: the regular payment is rounded to the cent
// (what the borrower pays); interest is worked out on the balance in double precision
// and is not rounded; the last payment is whatever is left (the balance and its
// interest), so that the balance ends at zero. A prepayment is never more than the
// balance. The plain monthly schedule of the detailed mortgage, which pays its unrounded
// payment every month, stays as it is: this model serves the options beyond it.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "finplan/calc/arithmetic_error.h"
#include "screenkit/text/calendar_date.h"

namespace finplan {

using screenkit::CalendarDate;

enum class PaymentFrequency { Monthly, SemiMonthly, BiWeekly, Weekly, AcceleratedBiWeekly, AcceleratedWeekly };

struct FrequencyTerms {
    PaymentFrequency frequency;
    std::string_view name;  // as --frequency takes it
    int perYear;
    int monthlyDivisor;  // 0, or what the monthly payment is divided by (accelerated kinds)
};

inline constexpr std::array<FrequencyTerms, 6> PaymentFrequencies = {{
    {PaymentFrequency::Monthly, "monthly", 12, 0},
    {PaymentFrequency::SemiMonthly, "semi-monthly", 24, 0},
    {PaymentFrequency::BiWeekly, "bi-weekly", 26, 0},
    {PaymentFrequency::Weekly, "weekly", 52, 0},
    {PaymentFrequency::AcceleratedBiWeekly, "accelerated-bi-weekly", 26, 2},
    {PaymentFrequency::AcceleratedWeekly, "accelerated-weekly", 52, 4},
}};

std::optional<PaymentFrequency> frequencyNamed(std::string_view name);
const FrequencyTerms& termsOf(PaymentFrequency frequency);

// After a term of `years`, the mortgage is renewed at `annualRate` (percent).
struct Renewal {
    float years = 0;
    float annualRate = 0;
};

struct MortgagePlanInputs {
    double amount = 0;
    float annualRate = 0;  // percent, held as a single as the entry field gives it
    float years = 0;       // amortization
    bool american = false;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    double lumpSum = 0;
    int lumpMonth = 0;  // 1 to 12; 0: with the payment that completes each year
    float increasePercent = 0;
    std::vector<Renewal> renewals;        // successive terms, in order
    std::optional<CalendarDate> start;    // the first payment's date, when dates are wanted
};

// The rate of one period: for a Canadian mortgage the one equivalent to the annual rate
// compounded twice a year, (1 + j/200)^(2/p) - 1, its exponent held as a single as the
// monthly schedule holds its sixth; for an American one j/100/p.
double periodicRate(bool american, float annualRate, int perYear, FaultWatch& watch);
// The regular payment, to the cent, that amortizes `balance` over `yearsLeft` at the
// rate; the accelerated kinds pay the monthly one divided by 2 or 4. `increasePercent`
// raises it.
double regularPayment(const MortgagePlanInputs& inputs, float annualRate, double balance, double yearsLeft,
                      FaultWatch& watch);
// The plain monthly mortgage that `inputs` is compared with: the same amount, rate,
// amortization and start, nothing else.
MortgagePlanInputs plainMonthly(const MortgagePlanInputs& inputs);

enum class PlanLineKind { Payment, YearTotal };

struct PlanLine {
    PlanLineKind kind = PlanLineKind::Payment;
    long period = 0;  // a year total: the last period it covers
    int year = 0;     // of the amortization, from 1
    int month = 0;    // the month of the amortization the payment falls in, from 1
    std::optional<CalendarDate> date;
    float annualRate = 0;  // in force for the payment
    bool renewed = false;  // the first payment at a renewal's rate
    double payment = 0;    // the regular payment made; a year total: their sum
    double interest = 0;
    double principal = 0;
    double prepayment = 0;
    double balance = 0;
};

struct PlanTotals {
    long payments = 0;
    int lastMonth = 0;
    std::optional<CalendarDate> lastDate;
    double interest = 0;
    double paid = 0;  // regular payments and prepayments
    double prepaid = 0;
};

// A plan worked out a line at a time, so that a long one is never held whole.
struct MortgagePlanRun {
    MortgagePlanInputs inputs;
    std::optional<ArithmeticError> error;  // row: the period whose figures are not finite
    long plannedPeriods = 0;
    long period = 1;
    std::size_t renewalsDone = 0;
    long nextRenewal = 0;  // the last period of the term in force; 0 when none follows
    float annualRate = 0;
    double rate = 0;
    double payment = 0;
    double balance = 0;
    int lumpYear = 0;  // the last year a lump sum was paid in
    PlanLine yearSum;
    bool yearTotalDue = false;
    bool finished = false;
    PlanTotals totals;
};

MortgagePlanRun startMortgagePlan(const MortgagePlanInputs& inputs);
std::optional<PlanLine> nextPlanLine(MortgagePlanRun& run);
// The whole plan's totals (run.error says when it failed).
MortgagePlanRun finishedPlan(const MortgagePlanInputs& inputs);

}  // namespace finplan
