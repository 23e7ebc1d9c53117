#pragma once

#include <string>

#include "finplan/calc/build_capital.h"
#include "finplan/finplan_state.h"
#include "finplan/year_table.h"

namespace finplan {

// The printout above the table for the three figures as entered.
YearTableHeading capitalHeading(const CapitalFigures& figures);
// A row and the total line of the table, as the screen and the printer show them.
std::string capitalRowLine(const CapitalRow& row);
std::string capitalTotalLine(const CapitalTotals& totals);

void buildCapitalCalculator(FinplanState& state);

}  // namespace finplan
