#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// The statement of net worth on the screen and, with printing on, the printer.
// Leaves every sub-total line of the sheet at 0.
void showNetWorthStatement(FinplanState& state);

}  // namespace finplan
