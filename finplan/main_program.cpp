#include "finplan/finplan_state.h"

namespace finplan {

int runFinplan(FinplanState&) { return 0; }

}  // namespace finplan
