// Main menu item 4, the regular monthly payments on a loan, and item 6, the
// mortgage sub-menu with its two detailed mortgages and the comparison table.
#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void loanPayments(FinplanState& state);
void mortgageMenu(FinplanState& state);

}  // namespace finplan
