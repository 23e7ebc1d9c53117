// Savings growth calculator, and the future value the comparisons show.
#pragma once

#include <array>
#include <string>

#include "finplan/calc/savings_growth.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"
#include "finplan/finplan_state.h"
#include "finplan/year_table.h"

namespace finplan {

// The five figures, as the calculator and the comparisons take them.
inline constexpr std::array<FigureField, 5> SavingsFields = {{
    {" Starting Amount Invested or Lump Sum .......", AmountPicture, FigureKind::Amount},
    {" Annual Amount of Savings Invested ..........", AmountPicture, FigureKind::Amount},
    {" Annual Interest/Growth Rate (%) ............", RatePicture},
    {" Term in Years ..............................", YearsPicture},
    {" Adjust for Annual Inflation Rate (%) .......", RatePicture},
}};

// The future value of the figures; an arithmetic error goes to the error handler.
double savingsFutureValue(FinplanState& state, const SavingsFigures& figures);

// The printout above the table for the five figures as entered.
YearTableHeading savingsHeading(const SavingsFigures& figures);
// A row and the total line of the table, as the screen and the printer show them.
std::string savingsRowLine(const SavingsRow& row);
std::string savingsTotalLine(const SavingsTotals& totals);

void savingsGrowthCalculator(FinplanState& state);

}  // namespace finplan
