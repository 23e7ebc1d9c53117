// Ten Canadian mortgages side by side as figures: one of amount, rate or years steps
// by an increment from row to row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finplan/calc/arithmetic_error.h"

namespace finplan {

inline constexpr int ComparisonRows = 10;

struct ComparisonInputs {
    double amount = 0;  // widened from the single the entry field gives
    float annualRate = 0;
    float years = 0;
    // 1 amount, 2 rate, 3 years; any other number steps nothing and the rows are alike.
    std::int16_t variable = 0;
    float increment = 0;
};

struct ComparisonRow {
    float years = 0;
    float annualRate = 0;
    double amount = 0;
    double payment = 0;
    double totalInterest = 0;
    double totalPayments = 0;  // cut down to whole cents
    friend bool operator==(const ComparisonRow&, const ComparisonRow&) = default;
};

struct MortgageComparison {
    // A zero amount, rate or years: no rows, only the missing-entry message.
    bool missingEntry = false;
    std::vector<ComparisonRow> rows;
    // row: the table row (1 to 10) whose figures are not finite, every row before it given.
    std::optional<ArithmeticError> error;
};

MortgageComparison compareMortgageFigures(const ComparisonInputs& inputs);

}  // namespace finplan
