// A yearly table as data: its rows, its totals and, when the arithmetic failed, where.
#pragma once

#include <optional>
#include <vector>

#include "finplan/calc/arithmetic_error.h"

namespace finplan {

template <typename Row, typename Totals>
struct YearTable {
    std::vector<Row> rows;
    Totals totals;  // of the rows above
    // row: the year whose figures are not finite, every year before it given.
    std::optional<ArithmeticError> error;
};

// Whether a run gives the row of `year`: no error yet, and the year within the term.
// A year a single cannot count past is an overflow.
template <typename Run>
bool yearToGive(Run& run, float year, float term) {
    if (run.error || !(year <= term)) return false;
    if (year < LastCountableRow) return true;
    run.error = ArithmeticError{ArithmeticFault::Overflow, static_cast<int>(year)};
    return false;
}

// Each table is worked out a row at a time by a run (its working values, its totals
// and its error) and a next-row procedure, in the order its arithmetic happens, so
// that a screen can show the rows as they come and stop where an error stops them,
// and a term of millions of years is never held whole. This runs one to its end.
template <typename Run, typename NextRow, typename Result>
void collectYearTable(Run& run, NextRow nextRow, Result& result) {
    while (const auto row = nextRow(run)) result.rows.push_back(*row);
    result.totals = run.totals;
    result.error = run.error;
}

}  // namespace finplan
