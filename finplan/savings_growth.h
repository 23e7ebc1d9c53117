// Savings growth calculator, and the future value the comparisons show.
#pragma once

#include <string>

#include "finplan/calc/savings_growth.h"
#include "finplan/finplan_state.h"
#include "finplan/year_table.h"

namespace finplan {

// The future value of the figures; an arithmetic error goes to the error handler.
double savingsFutureValue(FinplanState& state, const SavingsFigures& figures);

// The printout above the table for the five figures as entered.
YearTableHeading savingsHeading(const SavingsFigures& figures);
// A row and the total line of the table, as the screen and the printer show them.
std::string savingsRowLine(const SavingsRow& row);
std::string savingsTotalLine(const SavingsTotals& totals);

void savingsGrowthCalculator(FinplanState& state);

}  // namespace finplan
