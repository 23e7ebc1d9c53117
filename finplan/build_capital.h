#pragma once

#include <string>

#include "finplan/calc/build_capital.h"
#include "finplan/finplan_state.h"

namespace finplan {

// A row and the total line of the table, as the screen and the printer show them.
std::string capitalRowLine(const calc::CapitalRow& row);
std::string capitalTotalLine(const calc::CapitalTotals& totals);

void buildCapitalCalculator(FinplanState& state);

}  // namespace finplan
