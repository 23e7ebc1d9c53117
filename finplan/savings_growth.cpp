#include "finplan/savings_growth.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void savingsGrowthCalculator(FinplanState&) {}

}  // namespace finplan
