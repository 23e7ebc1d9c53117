#include "finplan/savings_comparisons.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void savingsComparisons(FinplanState&) {}

}  // namespace finplan
