// Retirement income: a value that grows each year and pays out a share of the value it
// started the year with.
#pragma once

#include <optional>

#include "finplan/calc/calculation_error.h"
#include "finplan/calc/year_table.h"

namespace finplan::calc {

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

using RetirementIncomeResult = YearTable<RetirementRow, RetirementTotals>;

// The table one row at a time. Year 1 is worked out on construction (an error there
// comes before any row); each row then works out the year after it, so an error in
// that year is known as soon as the row is given.
class RetirementTable : public YearTableSteps<RetirementRow, RetirementTotals> {
public:
    explicit RetirementTable(const RetirementFigures& figures);
    // The next row within the term; nothing at the end or once an error is known.
    std::optional<RetirementRow> nextRow();

private:
    float term_;
    double g_;  // the fractions, singles widened
    double w_;
    double currentValue_ = 0;
    double interestShown_ = 0;
    double incomeShown_ = 0;
    float year_ = 1;
};

RetirementIncomeResult computeRetirementIncome(const RetirementFigures& figures);

}  // namespace finplan::calc
