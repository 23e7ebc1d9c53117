#pragma once

#include <string>

#include "finplan/calc/retirement_income.h"
#include "finplan/finplan_state.h"

namespace finplan {

// A row and the total line of the table, as the screen and the printer show them.
std::string retirementRowLine(const RetirementRow& row);
std::string retirementTotalLine(const RetirementTotals& totals);

void retirementIncomeCalculator(FinplanState& state);

}  // namespace finplan
