#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// The full-screen editor of the list that state.netWorthList names ("1" assets, "2" liabilities).
void editNetWorthList(FinplanState& state);

}  // namespace finplan
