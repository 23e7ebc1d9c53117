#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// Main menu item 5: load, edit, save and show the statement of net worth.
void netWorthMenu(FinplanState& state);

}  // namespace finplan
