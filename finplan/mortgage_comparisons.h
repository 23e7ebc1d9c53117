// Choice 2 of the mortgage sub-menu: ten Canadian mortgages side by side, one of
// amount, rate or years stepping by an increment from row to row.
#pragma once

#include "finplan/calc/mortgage_comparisons.h"
#include "finplan/finplan_state.h"
#include "screenkit/screens/printout.h"

namespace finplan {

// The table as the screen shows it from row 11: the two headings, the rule and the rows.
screenkit::Printout comparisonTable(const MortgageComparison& comparison);

void compareMortgages(FinplanState& state);

}  // namespace finplan
