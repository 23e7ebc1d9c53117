// Savings growth: the year-by-year table, and the future value the comparisons take
// from the same rules.
#pragma once

#include <optional>

#include "finplan/calc/calculation_error.h"
#include "finplan/calc/year_table.h"

namespace finplan::calc {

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

using SavingsGrowthResult = YearTable<SavingsRow, SavingsTotals>;

// One year of savings and what the next year builds on.
struct SavingsYear {
    float growth = 0;     // g, the growth fraction
    float inflation = 0;  // f, the inflation fraction
    double annualAmount = 0;
    double inflatedAnnualAmount = 0;
    double investment = 0;
    double currentValue = 0;
};

// The table one row at a time. Year 1 is worked out on construction (an error there
// comes before any row); each row then works out the year after it, so an error in
// that year is known as soon as the row is given.
class SavingsGrowthTable : public YearTableSteps<SavingsRow, SavingsTotals> {
public:
    explicit SavingsGrowthTable(const SavingsFigures& figures);
    // The next row within the term; nothing at the end or once an error is known.
    std::optional<SavingsRow> nextRow();

private:
    float term_;
    SavingsYear year_;
    float yearNumber_ = 1;
    double previousValue_ = 0;
};

SavingsGrowthResult computeSavingsGrowth(const SavingsFigures& figures);

struct FutureValue {
    double value = 0;  // of the last year within the term; 0 for a term below 1
    std::optional<CalculationError> error;
};

FutureValue savingsFutureValue(const SavingsFigures& figures);

}  // namespace finplan::calc
