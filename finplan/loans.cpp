#include "finplan/loans.h"

namespace finplan {

// Not built yet: the item returns straight to the menu.
void loanPayments(FinplanState&) {}
void mortgageMenu(FinplanState&) {}

}  // namespace finplan
