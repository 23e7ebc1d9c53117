#pragma once

#include <string>

#include "finplan/calc/retirement_income.h"
#include "finplan/finplan_state.h"
#include "finplan/year_table.h"

namespace finplan {

// The printout above the table for the four figures as entered.
YearTableHeading retirementHeading(const RetirementFigures& figures);
// A row and the total line of the table, as the screen and the printer show them.
std::string retirementRowLine(const RetirementRow& row);
std::string retirementTotalLine(const RetirementTotals& totals);

void retirementIncomeCalculator(FinplanState& state);

}  // namespace finplan
