#include "finplan/compound_growth.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void annualCompoundGrowth(FinplanState&) {}

}  // namespace finplan
