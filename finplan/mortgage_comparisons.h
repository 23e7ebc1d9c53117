// Choice 2 of the mortgage sub-menu: ten Canadian mortgages side by side, one of
// amount, rate or years stepping by an increment from row to row.
#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void compareMortgages(FinplanState& state);

}  // namespace finplan
