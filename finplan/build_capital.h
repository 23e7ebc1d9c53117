#pragma once

#include <string>

#include "finplan/calc/build_capital.h"
#include "finplan/finplan_state.h"

namespace finplan {

// A row and the total line of the table, as the screen and the printer show them.
std::string capitalRowLine(const CapitalRow& row);
std::string capitalTotalLine(const CapitalTotals& totals);

void buildCapitalCalculator(FinplanState& state);

}  // namespace finplan
