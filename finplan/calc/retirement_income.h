// Retirement income: a value that grows each year and pays out a share of the value it
// started the year with.
#pragma once

#include <optional>

#include "finplan/calc/arithmetic_error.h"
#include "finplan/calc/year_table.h"

namespace finplan {

struct RetirementFigures {
    double startingValue = 0;  // widened from the entry field's single
    float growthRate = 0;      // percent
    float withdrawalRate = 0;  // percent of the value at the start of each year
    float term = 0;
};

struct RetirementRow {
    float year = 0;
    double interest = 0;  // "Interest/Growth"
    double income = 0;    // "Annual Income"; 0 when nothing is withdrawn
    double value = 0;     // "Current Value" at the end of the year
};

struct RetirementTotals {
    double interest = 0;
    double income = 0;
    double lastValue = 0;  // of the last row; 0 with no rows
};

using RetirementIncomeTable = YearTable<RetirementRow, RetirementTotals>;

struct RetirementRun {
    float term = 0;
    double g = 0;  // the growth and withdrawal fractions, singles widened
    double w = 0;
    // The year about to be given.
    float year = 1;
    double interest = 0;
    double income = 0;
    double value = 0;
    RetirementTotals totals;
    // Year 1 is worked out at the start, before any row; each row then works out the
    // year after it, so an error there is known as soon as the row is given.
    std::optional<ArithmeticError> error;
};

RetirementRun startRetirementIncome(const RetirementFigures& figures);
// The next row within the term; nothing at the end or once run.error is set.
std::optional<RetirementRow> nextRetirementRow(RetirementRun& run);

RetirementIncomeTable computeRetirementIncome(const RetirementFigures& figures);

}  // namespace finplan
