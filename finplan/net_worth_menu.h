#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void netWorthMenu(FinplanState& state);

}  // namespace finplan
