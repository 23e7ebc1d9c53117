// The message finplan's calculators show when one of their three required entries is 0.
#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// "Error, there must be numbers entered in 1, 2, and 3" on row 23, the prompt row
// blanked, then pressEnterToContinue (any key, then the print window is cleared).
// The caller returns to the menu afterwards.
void showMissingEntryMessage(FinplanState& state);

}  // namespace finplan
