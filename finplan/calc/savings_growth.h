// Savings growth: the year-by-year table, and the future value the comparisons take
// from the same rules.
#pragma once

#include <optional>

#include "finplan/calc/arithmetic_error.h"
#include "finplan/calc/year_table.h"

namespace finplan {

// The five figures as typed: amounts widened from the entry field's single, rates in
// percent and the term as singles.
struct SavingsFigures {
    double startingAmount = 0;
    double annualAmount = 0;
    float growthRate = 0;
    float term = 0;
    float inflationRate = 0;
};

struct SavingsRow {
    float year = 0;
    double investment = 0;  // "Annual Investment"
    double growth = 0;      // "Interest/Growth", inflation adjustment included
    double value = 0;       // "Current Value" at the end of the year
};

struct SavingsTotals {
    double invested = 0;
    double growth = 0;
    double lastValue = 0;  // of the last row; 0 with no rows
};

using SavingsGrowthTable = YearTable<SavingsRow, SavingsTotals>;

// One year of savings and what the next year builds on.
struct SavingsYear {
    float growth = 0;     // g, the growth fraction
    float inflation = 0;  // f, the inflation fraction
    double annualAmount = 0;
    double inflatedAnnualAmount = 0;
    double investment = 0;
    double currentValue = 0;
};

struct SavingsRun {
    float term = 0;
    SavingsYear year;  // the year about to be given
    float yearNumber = 1;
    double previousValue = 0;
    SavingsTotals totals;
    // Year 1 is worked out at the start, before any row; each row then works out the
    // year after it, so an error there is known as soon as the row is given.
    std::optional<ArithmeticError> error;
};

SavingsRun startSavingsGrowth(const SavingsFigures& figures);
// The next row within the term; nothing at the end or once run.error is set.
std::optional<SavingsRow> nextSavingsRow(SavingsRun& run);

SavingsGrowthTable computeSavingsGrowth(const SavingsFigures& figures);

struct SavingsFutureValue {
    double value = 0;  // of the last year within the term; 0 for a term below 1
    std::optional<ArithmeticError> error;
};

SavingsFutureValue computeSavingsFutureValue(const SavingsFigures& figures);

}  // namespace finplan
