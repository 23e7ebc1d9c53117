// A yearly table as data: its rows, its totals and, when the arithmetic failed, where.
#pragma once

#include <optional>
#include <vector>

#include "finplan/calc/calculation_error.h"

namespace finplan::calc {

template <typename Row, typename Totals>
struct YearTable {
    std::vector<Row> rows;
    Totals totals;  // of the rows above
    std::optional<CalculationError> error;
};

// What every table gives besides its rows. Each table type works its rows out one at a
// time (nextRow), in the order its arithmetic happens, so that a screen can show them
// as they come and stop where an error stops the arithmetic.
template <typename RowType, typename TotalsType>
class YearTableSteps {
public:
    using Row = RowType;
    using Totals = TotalsType;

    const Totals& totals() const { return totals_; }
    const std::optional<CalculationError>& error() const { return error_; }

protected:
    Totals totals_;
    std::optional<CalculationError> error_;
};

// Runs a table to its end.
template <typename Table>
void collectYearTable(Table& table, YearTable<typename Table::Row, typename Table::Totals>& result) {
    while (const auto row = table.nextRow()) result.rows.push_back(*row);
    result.totals = table.totals();
    result.error = table.error();
}

template <typename Table, typename Figures>
YearTable<typename Table::Row, typename Table::Totals> computeYearTable(const Figures& figures) {
    Table table(figures);
    YearTable<typename Table::Row, typename Table::Totals> result;
    collectYearTable(table, result);
    return result;
}

}  // namespace finplan::calc
