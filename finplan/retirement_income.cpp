#include "finplan/retirement_income.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void retirementIncomeCalculator(FinplanState&) {}

}  // namespace finplan
