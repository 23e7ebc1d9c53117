#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void loanPayments(FinplanState& state);
void mortgageMenu(FinplanState& state);

}  // namespace finplan
